#pragma once

#include <QString>

namespace dt::db::embedded {

// A column's declared T-SQL type, read back from the type text SQLite keeps for the column
// ("varchar(10)", "int IDENTITY(1,1)", "decimal(12,4)").
struct ColumnType {
  enum class Family { Integer, Bit, Decimal, Float, Text, DateTime, Other };

  QString base;  // lower case: "varchar", "int", ...
  Family family = Family::Other;
  int length = -1;  // declared length of a text type in characters; -1 for none or max
  int precision = 0;
  int scale = 0;
  bool national = false;  // nchar, nvarchar, ntext: length counts characters
  bool fixed = false;     // char, nchar: blank-padded to the length
  bool identity = false;
  qint64 seed = 1;
  qint64 increment = 1;

  static ColumnType parse(const QString& declared);
  // True when `name` is, in any case, exactly the name of a type the engine keeps
  // ("varchar", "int", ...): a word that is safe to copy into SQLite's text.
  static bool isTypeName(const QString& name);

  // The declared length in characters as syscolumns.prec shows it.
  int prec() const;
  // Storage length in bytes as syscolumns.length shows it.
  int byteLength() const;
  // The rule the row triggers apply to the column ("v10", "c30", "d", ...); empty for none.
  QString ruleSpec() const;
  bool isText() const { return family == Family::Text; }
};

}  // namespace dt::db::embedded
