#include "db/embedded/QueryTranslator.h"

#include "db/DbError.h"
#include "db/embedded/SchemaCache.h"
#include "db/embedded/SyntaxError.h"

#include <algorithm>

namespace dt::db::embedded {

namespace {

using B = SqlNodeBuilder;
constexpr size_t npos = static_cast<size_t>(-1);

// The syntax error at node i of the statement, or at its last node when the statement ends
// before i, as SQL Server names the word after which more was expected.
DbError syntaxErrorAt(const NodeList& list, size_t i) {
  if (list.empty()) return DbError(QStringLiteral("The statement is empty"));
  return incorrectSyntaxNear(list[std::min(i, list.size() - 1)].token);
}

// A statement that goes on with a plain name where a keyword must stand (or ends early) is
// a typo; anything else there is a form the engine does not translate.
[[noreturn]] void wrongOrUnsupported(const NodeList& list, size_t i, const QString& form) {
  if (i >= list.size() || (list[i].isName() && !B::isKeyword(list[i])))
    throw syntaxErrorAt(list, i);
  SqlWriter::unsupported(form);
}

bool isDbo(const SqlNode& node) {
  return node.isName() && node.token.text.compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0;
}

// Reads "[dbo.]name" at i; returns the index after it.
size_t readName(const NodeList& list, size_t i, QString& name) {
  if (i + 2 < list.size() && isDbo(list[i]) && list[i + 1].isSymbol(".")) i += 2;
  if (i >= list.size() || !list[i].isName() || B::isKeyword(list[i])) throw syntaxErrorAt(list, i);
  name = list[i].token.text;
  return i + 1;
}

size_t findWord(const NodeList& list, const char* word, size_t from) {
  for (size_t i = from; i < list.size(); ++i) {
    if (list[i].is(word)) return i;
  }
  return npos;
}

struct TableRef {
  QString table;
  QString alias;
};

// The tables of a FROM clause with their aliases (derived tables are left out).
std::vector<TableRef> tableRefs(const NodeList& from) {
  std::vector<TableRef> refs;
  bool expectTable = true;
  for (size_t i = 0; i < from.size(); ++i) {
    if (from[i].is("join") || from[i].isSymbol(",")) {
      expectTable = true;
      continue;
    }
    if (!expectTable || !from[i].isName() || B::isKeyword(from[i])) continue;
    expectTable = false;
    TableRef ref;
    i = readName(from, i, ref.table);
    if (i < from.size() && from[i].is("as")) ++i;
    if (i < from.size() && from[i].isName() && !B::isKeyword(from[i])) {
      ref.alias = from[i].token.text;
    } else {
      --i;
    }
    refs.push_back(ref);
  }
  return refs;
}

const TableRef* findRef(const std::vector<TableRef>& refs, const QString& target) {
  for (const TableRef& ref : refs) {
    if (ref.alias.compare(target, Qt::CaseInsensitive) == 0) return &ref;
  }
  for (const TableRef& ref : refs) {
    if (ref.alias.isEmpty() && ref.table.compare(target, Qt::CaseInsensitive) == 0) return &ref;
  }
  return nullptr;
}

QString refName(const TableRef& ref) { return ref.alias.isEmpty() ? ref.table : ref.alias; }

// UPDATE ... FROM with joins: each target row takes the values of the first joined row
// that belongs to it; rows the join does not select stay as they are.
void writeUpdateFrom(SqlWriter& writer,
                     const std::vector<std::pair<QString, NodeList>>& assignments,
                     const NodeList& fromNodes, const QString& alias, const NodeList& condition,
                     bool hasCondition) {
  const QString rowid = SqlWriter::quote(alias) + QStringLiteral(".rowid");
  QStringList columns;
  for (const auto& a : assignments) columns << SqlWriter::quote(a.first);
  writer.text(
      QStringLiteral("AS dt_target SET (%1) = (SELECT").arg(columns.join(QLatin1Char(','))));
  for (size_t k = 0; k < assignments.size(); ++k) {
    if (k > 0) writer.text(QStringLiteral(","));
    writer.write(assignments[k].second);
  }
  writer.text(QStringLiteral("FROM"));
  writer.write(fromNodes);
  writer.text(QStringLiteral("WHERE %1 = dt_target.rowid").arg(rowid));
  if (hasCondition) {
    writer.text(QStringLiteral("AND ("));
    writer.write(condition);
    writer.text(QStringLiteral(")"));
  }
  writer.text(QStringLiteral("LIMIT 1) WHERE dt_target.rowid IN (SELECT %1 FROM").arg(rowid));
  writer.write(fromNodes);
  if (hasCondition) {
    writer.text(QStringLiteral("WHERE"));
    writer.write(condition);
  }
  writer.text(QStringLiteral(")"));
}

}  // namespace

TranslatedQuery QueryTranslator::translate(const std::vector<Token>& tokens, size_t begin,
                                           size_t end) {
  NodeList nodes = SqlNodeBuilder::build(tokens, begin, end);
  TranslatedQuery out;
  SqlWriter writer(scopeOf(tokens, begin, end));
  if (nodes.empty()) throw DbError(QStringLiteral("The statement is empty"));
  if (nodes[0].is("select")) {
    translateSelect(std::move(nodes), writer, out);
  } else if (nodes[0].is("insert")) {
    translateInsert(nodes, writer, out);
  } else if (nodes[0].is("update")) {
    translateUpdate(nodes, writer, out);
  } else if (nodes[0].is("delete")) {
    translateDelete(nodes, writer, out);
  } else {
    SqlWriter::unsupported(nodes[0].token.text.toUpper());
  }
  out.sql = writer.sql();
  out.plan = writer.plan();
  return out;
}

std::vector<const TableSchema*> QueryTranslator::scopeOf(const std::vector<Token>& tokens,
                                                         size_t begin, size_t end) {
  std::vector<const TableSchema*> scope;
  for (size_t i = begin; i + 1 < end; ++i) {
    if (!(tokens[i].is("from") || tokens[i].is("join") || tokens[i].is("update") ||
          tokens[i].is("into"))) {
      continue;
    }
    size_t n = i + 1;
    if (n + 2 < end && tokens[n].text.compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0 &&
        tokens[n + 1].isSymbol(".")) {
      n += 2;
    }
    if (tokens[n].isName()) {
      if (const TableSchema* table = m_schema.find(tokens[n].text)) scope.push_back(table);
    }
  }
  return scope;
}

void QueryTranslator::translateSelect(NodeList nodes, SqlWriter& writer, TranslatedQuery& out) {
  out.kind = TranslatedQuery::Kind::Select;
  if (nodes.size() > 2 && nodes[1].isKind(TokenKind::Variable) && nodes[2].isSymbol("=")) {
    // select @a = expr, @b = expr ...: the variables take the values of the last row.
    size_t end = 1;
    while (end < nodes.size() && !nodes[end].is("from") && !nodes[end].is("where") &&
           !nodes[end].is("group") && !nodes[end].is("order") && !nodes[end].is("union")) {
      ++end;
    }
    NodeList items;
    for (NodeList& item : B::splitCommas(B::slice(nodes, 1, end))) {
      if (item.size() < 3 || !item[0].isKind(TokenKind::Variable) || !item[1].isSymbol("=")) {
        throw DbError(QStringLiteral("A SELECT statement that assigns a value to a variable must "
                                     "not be combined with data-retrieval operations."),
                      141);
      }
      out.assignTo << item[0].token.text.toLower();
      if (!items.empty()) items.push_back(B::symbol(QStringLiteral(",")));
      items.insert(items.end(), item.begin() + 2, item.end());
    }
    nodes.erase(nodes.begin() + 1, nodes.begin() + static_cast<std::ptrdiff_t>(end));
    nodes.insert(nodes.begin() + 1, items.begin(), items.end());
  }
  writer.write(nodes);
}

void QueryTranslator::translateInsert(const NodeList& nodes, SqlWriter& writer,
                                      TranslatedQuery& out) {
  out.kind = TranslatedQuery::Kind::Insert;
  size_t i = 1;
  if (i < nodes.size() && nodes[i].is("into")) ++i;
  i = readName(nodes, i, out.table);
  const TableSchema* table = m_schema.find(out.table);
  const ColumnSchema* identity = table ? table->identity() : nullptr;
  QStringList columns;
  if (i < nodes.size() && nodes[i].kind == SqlNode::Kind::Group) {
    for (const NodeList& part : B::splitCommas(nodes[i].kids)) {
      if (part.size() != 1 || !part[0].isName()) {
        throw DbError(QStringLiteral("Incorrect syntax near '('."), 102);
      }
      const QString column = part[0].token.text;
      if (identity && identity->name.compare(column, Qt::CaseInsensitive) == 0) {
        throw DbError(QStringLiteral("Cannot insert explicit value for identity column in table "
                                     "'%1' when IDENTITY_INSERT is set to OFF.")
                          .arg(table->name),
                      544);
      }
      columns << SqlWriter::quote(column);
    }
    ++i;
  } else if (identity && i < nodes.size() && !nodes[i].is("default")) {
    // Without a column list SQL Server fills the columns other than the identity column.
    for (const ColumnSchema& column : table->columns) {
      if (!column.type.identity) columns << SqlWriter::quote(column.name);
    }
  }
  if (i >= nodes.size() ||
      !(nodes[i].is("values") || nodes[i].is("select") || nodes[i].is("default"))) {
    wrongOrUnsupported(nodes, i, QStringLiteral("this form of INSERT"));
  }
  writer.text(QStringLiteral("INSERT INTO ") + SqlWriter::quote(table ? table->name : out.table));
  if (!columns.isEmpty())
    writer.text(QLatin1Char('(') + columns.join(QLatin1Char(',')) + QLatin1Char(')'));
  writer.write(B::slice(nodes, i, nodes.size()));
}

void QueryTranslator::translateUpdate(const NodeList& nodes, SqlWriter& writer,
                                      TranslatedQuery& out) {
  out.kind = TranslatedQuery::Kind::Update;
  QString target;
  const size_t set = readName(nodes, 1, target);
  if (set >= nodes.size() || !nodes[set].is("set"))
    wrongOrUnsupported(nodes, set, QStringLiteral("this form of UPDATE"));
  const size_t from = findWord(nodes, "from", set);
  const size_t where = findWord(nodes, "where", from == npos ? set : from);
  const size_t setEnd = from != npos ? from : (where != npos ? where : nodes.size());

  QString table = target;
  QString alias;
  NodeList fromNodes;
  if (from != npos) {
    fromNodes = B::slice(nodes, from + 1, where == npos ? nodes.size() : where);
    const std::vector<TableRef> refs = tableRefs(fromNodes);
    const TableRef* ref = findRef(refs, target);
    if (!ref)
      SqlWriter::unsupported(QStringLiteral("UPDATE of a table that is not in its FROM clause"));
    table = ref->table;
    alias = refName(*ref);
  }
  const TableSchema* schema = m_schema.find(table);
  out.table = schema ? schema->name : table;

  std::vector<std::pair<QString, NodeList>> assignments;
  for (NodeList item : B::splitCommas(B::slice(nodes, set + 1, setEnd))) {
    // a.col = ... sets col of the target.
    if (item.size() > 2 && item[1].isSymbol(".")) item.erase(item.begin(), item.begin() + 2);
    if (item.size() < 3 || !item[0].isName() || !item[1].isSymbol("=")) {
      throw DbError(QStringLiteral("Incorrect syntax near 'set'."), 102);
    }
    const ColumnSchema* identity = schema ? schema->identity() : nullptr;
    if (identity && identity->name.compare(item[0].token.text, Qt::CaseInsensitive) == 0) {
      throw DbError(QStringLiteral("Cannot update identity column '%1'.").arg(identity->name),
                    8102);
    }
    assignments.emplace_back(item[0].token.text, B::slice(item, 2, item.size()));
  }
  const NodeList condition = where == npos ? NodeList() : B::slice(nodes, where + 1, nodes.size());
  writer.text(QStringLiteral("UPDATE ") + SqlWriter::quote(out.table));
  if (from == npos) {
    writer.text(QStringLiteral("SET"));
    for (size_t k = 0; k < assignments.size(); ++k) {
      if (k > 0) writer.text(QStringLiteral(","));
      writer.text(SqlWriter::quote(assignments[k].first) + QStringLiteral(" ="));
      writer.write(assignments[k].second);
    }
    if (where != npos) {
      writer.text(QStringLiteral("WHERE"));
      writer.write(condition);
    }
    return;
  }
  writeUpdateFrom(writer, assignments, fromNodes, alias, condition, where != npos);
}

void QueryTranslator::translateDelete(const NodeList& nodes, SqlWriter& writer,
                                      TranslatedQuery& out) {
  out.kind = TranslatedQuery::Kind::Delete;
  size_t i = 1;
  if (i < nodes.size() && nodes[i].is("from")) ++i;
  QString target;
  i = readName(nodes, i, target);
  if (i < nodes.size() && nodes[i].is("from")) {
    // delete a from t a join ... where ...: the rows of t that the join selects.
    const size_t where = findWord(nodes, "where", i);
    const NodeList fromNodes = B::slice(nodes, i + 1, where == npos ? nodes.size() : where);
    const std::vector<TableRef> refs = tableRefs(fromNodes);
    const TableRef* ref = findRef(refs, target);
    if (!ref)
      SqlWriter::unsupported(QStringLiteral("DELETE of a table that is not in its FROM clause"));
    const TableSchema* schema = m_schema.find(ref->table);
    out.table = schema ? schema->name : ref->table;
    writer.text(QStringLiteral("DELETE FROM %1 WHERE rowid IN (SELECT %2.rowid FROM")
                    .arg(SqlWriter::quote(out.table), SqlWriter::quote(refName(*ref))));
    writer.write(fromNodes);
    if (where != npos) {
      writer.text(QStringLiteral("WHERE"));
      writer.write(B::slice(nodes, where + 1, nodes.size()));
    }
    writer.text(QStringLiteral(")"));
    return;
  }
  if (i < nodes.size() && !nodes[i].is("where"))
    wrongOrUnsupported(nodes, i, QStringLiteral("this form of DELETE"));
  const TableSchema* schema = m_schema.find(target);
  out.table = schema ? schema->name : target;
  writer.text(QStringLiteral("DELETE FROM ") + SqlWriter::quote(out.table));
  writer.write(B::slice(nodes, i, nodes.size()));
}

}  // namespace dt::db::embedded
