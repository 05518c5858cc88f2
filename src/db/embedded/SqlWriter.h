#pragma once

#include "db/embedded/SqlNode.h"

#include <QString>
#include <vector>

namespace dt::db::embedded {

class SchemaCache;
struct TableSchema;

// Where the value of a `?n` of a translated statement comes from.
struct ParamRef {
  enum class Source { Literal, User, Variable };
  Source source = Source::Literal;
  int index = 0;  // Literal: literal ordinal; User: marker ordinal in the statement
  QString name;   // Variable: lower-case name with '@'
};

// Writes SQLite text for T-SQL expressions and query bodies: select lists (alias = expr,
// TOP), '+', the functions of the dialect, bracketed names, and text literals, which become
// parameters compared with SQL Server's collation.
class SqlWriter {
 public:
  explicit SqlWriter(std::vector<const TableSchema*> scope);

  void write(const NodeList& list);
  void text(const QString& sqlText);
  const QString& sql() const { return m_sql; }
  const std::vector<ParamRef>& plan() const { return m_plan; }

  static QString quote(const QString& name);
  [[noreturn]] static void unsupported(const QString& what);

 private:
  NodeList prepare(NodeList list) const;
  void rewriteSelects(NodeList& list) const;
  NodeList foldPlus(const NodeList& list) const;
  NodeList foldSegment(const NodeList& segment) const;
  void writeNodes(const NodeList& list);
  void writeToken(const SqlNode& node);
  void writeFunction(const QString& name, const SqlNode& group);
  bool writeSpecialFunction(const QString& name, const SqlNode& group,
                            const std::vector<NodeList>& args);
  void writeCast(const NodeList& expr, const NodeList& type, const QString& style);
  void writeDateFunction(const QString& function, const std::vector<NodeList>& args);
  void writeArgs(const std::vector<NodeList>& args, size_t from = 0);
  void placeholder(ParamRef ref);
  QString sourceType(const NodeList& expr) const;

  std::vector<const TableSchema*> m_scope;
  QString m_sql;
  std::vector<ParamRef> m_plan;
  int m_depth = 0;  // write() calls under way: the nesting of the text being written
};

}  // namespace dt::db::embedded
