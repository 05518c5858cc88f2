/*
 * Reads a CREATE TABLE statement, already split into nodes with parenthesised parts as Group
 * nodes, into a TableDefinition; it also parses single column definitions. parseCreate reads the
 * name, splits the body on commas, and sends PRIMARY KEY items through readKey and every other
 * item to parseColumn. It then checks that each key column exists. readType admits only known type
 * names with numeric or max arguments. Malformed text raises DbError with SQL Server's message and
 * number, and forms outside the supported subset go to SqlWriter::unsupported.
 */
#include "db/embedded/DdlParser.h"

#include "db/DbError.h"
#include "db/embedded/ColumnType.h"
#include "db/embedded/SqlWriter.h"
#include "db/embedded/TableRules.h"

namespace dt::db::embedded {

namespace {

[[noreturn]] void syntax(const NodeList& nodes, size_t i) {
  // Error 102 names the node at i; when i is past the end, it names ')'.
  const QString near = i < nodes.size() ? nodes[i].token.text : QStringLiteral(")");
  throw DbError(QStringLiteral("Incorrect syntax near '%1'.").arg(near), 102);
}

// PRIMARY KEY [CLUSTERED | NONCLUSTERED] [(columns)] at i; returns the index after it.
size_t readKey(const NodeList& item, size_t i, QStringList& columns, bool& hasList) {
  // item[i] is PRIMARY and KEY must follow. CLUSTERED or NONCLUSTERED is accepted and dropped.
  if (i + 1 >= item.size() || !item[i + 1].is("key")) syntax(item, i);
  i += 2;
  if (i < item.size() && (item[i].is("clustered") || item[i].is("nonclustered"))) ++i;
  // hasList tells the caller whether a column list was given: a column's inline key may omit it, a
  // table-level key may not.
  hasList = i < item.size() && item[i].kind == SqlNode::Kind::Group;
  if (hasList) columns = DdlParser::keyColumns(item[i++]);
  return i;
}

QString readDefault(const NodeList& item, size_t& i) {
  if (i >= item.size()) syntax(item, i);
  const SqlNode* value = &item[i];
  while (value->kind == SqlNode::Kind::Group && value->kids.size() == 1) value = &value->kids[0];
  ++i;
  if (value->isKind(TokenKind::Number)) return value->token.text;
  if (value->isKind(TokenKind::String)) return TableRules::literal(value->token.text);
  if (value->is("null")) return QStringLiteral("NULL");
  SqlWriter::unsupported(QStringLiteral("DEFAULT other than a constant"));
}

}  // namespace

size_t DdlParser::readName(const NodeList& nodes, size_t i, QString& name) {
  // Skips a leading dbo. in any case; the i + 2 guard makes sure a node follows the dot. Another
  // schema's name is taken as the name itself, leaving its dot at the returned index.
  if (i + 2 < nodes.size() && nodes[i].isName() &&
      nodes[i].token.text.compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0 &&
      nodes[i + 1].isSymbol(".")) {
    i += 2;
  }
  if (i >= nodes.size() || !nodes[i].isName()) syntax(nodes, i);
  name = nodes[i].token.text;
  return i + 1;
}

QStringList DdlParser::keyColumns(const SqlNode& group) {
  QStringList columns;
  for (const NodeList& part : SqlNodeBuilder::splitCommas(group.kids)) {
    // Each comma part must be a name, optionally followed by ASC or DESC, which is dropped: (a, b
    // DESC) gives a and b.
    if (part.empty() || !part[0].isName() || part.size() > 2 ||
        (part.size() == 2 && !part[1].is("asc") && !part[1].is("desc"))) {
      syntax(part, 0);
    }
    columns << part[0].token.text;
  }
  return columns;
}

QString DdlParser::readType(const NodeList& item, size_t& i) {
  if (i >= item.size() || !item[i].isName()) syntax(item, i);
  // The type goes into SQLite's statement as written, so it must be a known type's name with
  // numbers (or max) as its arguments: a bracketed name or a string could carry SQL.
  QString type = item[i++].token.text.toLower();
  if (!ColumnType::isTypeName(type)) SqlWriter::unsupported(QStringLiteral("the type ") + type);
  // Arguments are lower-cased and rejoined without spaces: VARCHAR(MAX) becomes varchar(max), and
  // Decimal(12, 4) becomes decimal(12,4).
  if (i < item.size() && item[i].kind == SqlNode::Kind::Group) {
    QStringList args;
    for (const NodeList& part : SqlNodeBuilder::splitCommas(item[i].kids)) {
      if (part.size() != 1 || !(part[0].isKind(TokenKind::Number) || part[0].is("max"))) {
        syntax(part, 0);
      }
      args << part[0].token.text.toLower();
    }
    type += QLatin1Char('(') + args.join(QLatin1Char(',')) + QLatin1Char(')');
    ++i;
  }
  return type;
}

TableDefinition::Column DdlParser::parseColumn(const NodeList& item, TableDefinition* table) {
  TableDefinition::Column column;
  if (item.empty() || !item[0].isName()) syntax(item, 0);
  column.name = item[0].token.text;
  // Options follow the type in any order until the item ends. table is null outside CREATE TABLE,
  // and there an inline PRIMARY KEY is unsupported.
  size_t i = 1;
  column.declared = readType(item, i);
  QString constraintName;
  while (i < item.size()) {
    const SqlNode& node = item[i];
    if (node.is("identity")) {
      qint64 seed = 1;
      qint64 increment = 1;
      ++i;
      // Without arguments, IDENTITY keeps 1,1. The text is appended to the declared type, e.g.
      // "int IDENTITY(100,5)", the form ColumnType::parse reads back.
      if (i < item.size() && item[i].kind == SqlNode::Kind::Group) {
        const auto args = SqlNodeBuilder::splitCommas(item[i].kids);
        if (args.size() != 2 || args[0].size() != 1 || args[1].size() != 1) syntax(item, i);
        seed = args[0][0].token.text.toLongLong();
        increment = args[1][0].token.text.toLongLong();
        ++i;
      }
      column.declared += QStringLiteral(" IDENTITY(%1,%2)").arg(seed).arg(increment);
    } else if (node.is("null")) {
      // NULL is the default, so it is only consumed.
      ++i;
    } else if (node.is("not") && i + 1 < item.size() && item[i + 1].is("null")) {
      column.notNull = true;
      i += 2;
    } else if (node.is("default")) {
      ++i;
      column.defaultSql = readDefault(item, i);
    } else if (node.is("constraint")) {
      if (i + 1 >= item.size() || !item[i + 1].isName()) syntax(item, i);
      // The constraint name is kept only for a PRIMARY KEY that must follow it and becomes the
      // key's name.
      constraintName = item[i + 1].token.text;
      i += 2;
      if (i >= item.size() || !item[i].is("primary"))
        SqlWriter::unsupported(QStringLiteral("constraints other than PRIMARY KEY"));
    } else if (node.is("primary")) {
      QStringList columns;
      bool hasList = false;
      i = readKey(item, i, columns, hasList);
      if (!table) SqlWriter::unsupported(QStringLiteral("PRIMARY KEY in ALTER TABLE"));
      // Whichever key comes first, inline or table-level, a second one fails with error 8110.
      if (!table->keyColumns.isEmpty()) {
        throw DbError(QStringLiteral("Cannot add multiple PRIMARY KEY constraints to table '%1'.")
                          .arg(table->name),
                      8110);
      }
      // A key with a column list after a column, even without a comma, is the table's key.
      table->keyColumns = hasList ? columns : QStringList{column.name};
      table->keyName = constraintName;
    } else {
      SqlWriter::unsupported(QStringLiteral("column option ") + node.token.text.toUpper());
    }
  }
  return column;
}

TableDefinition DdlParser::parseCreate(const NodeList& nodes, size_t nameAt) {
  TableDefinition table;
  size_t i = readName(nodes, nameAt, table.name);
  if (i >= nodes.size() || nodes[i].kind != SqlNode::Kind::Group) syntax(nodes, i);
  const SqlNode& body = nodes[i++];
  // ON with one more node is accepted only when it ends the statement; anything else after the
  // body is unsupported.
  if (i + 1 < nodes.size() && nodes[i].is("on") && nodes.size() == i + 2) i += 2;  // ON [PRIMARY]
  if (i < nodes.size())
    SqlWriter::unsupported(QStringLiteral("CREATE TABLE ... ") + nodes[i].token.text.toUpper());
  for (const NodeList& item : SqlNodeBuilder::splitCommas(body.kids)) {
    if (item.empty()) syntax(item, 0);
    // A table-level key needs its column list and nothing after it. CONSTRAINT pk PRIMARY KEY (a)
    // sets keyName to pk; a bare PRIMARY KEY (a) leaves it empty.
    if (item[0].is("constraint") || item[0].is("primary")) {
      size_t k = 0;
      QString name;
      if (item[0].is("constraint")) {
        if (item.size() < 3 || !item[1].isName() || !item[2].is("primary")) {
          SqlWriter::unsupported(QStringLiteral("constraints other than PRIMARY KEY"));
        }
        name = item[1].token.text;
        k = 2;
      }
      QStringList columns;
      bool hasList = false;
      k = readKey(item, k, columns, hasList);
      if (!hasList || k != item.size()) syntax(item, k);
      if (!table.keyColumns.isEmpty()) {
        throw DbError(QStringLiteral("Cannot add multiple PRIMARY KEY constraints to table '%1'.")
                          .arg(table.name),
                      8110);
      }
      table.keyColumns = columns;
      table.keyName = name;
      continue;
    }
    table.columns.push_back(parseColumn(item, &table));
  }
  // A body holding only key constraints and no columns is a syntax error.
  if (table.columns.empty()) syntax(nodes, i);
  // Runs after all items, so a key may name columns defined after it. Names match
  // case-insensitively, and an unknown one fails with error 1911.
  for (const QString& key : table.keyColumns) {
    bool found = false;
    for (const auto& c : table.columns)
      found = found || c.name.compare(key, Qt::CaseInsensitive) == 0;
    if (!found) {
      throw DbError(
          QStringLiteral("Column name '%1' does not exist in the target table or view.").arg(key),
          1911);
    }
  }
  return table;
}

}  // namespace dt::db::embedded
