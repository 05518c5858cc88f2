/*
 * Translates a T-SQL node tree into SQLite text plus a parameter plan. write() is the one
 * recursive entry point: it guards the nesting depth, then prepare() rewrites each select list
 * (alias = expr, TOP n) and folds '+' into tsql_add calls, and writeNodes() emits the nodes, going
 * back through write() for groups, CASE bodies, call arguments and sequences. Function names are
 * mapped to SQLite built-ins or tsql_* functions after arity checks, and unknown functions,
 * clauses or operators throw. Literals, variables and markers become numbered ?n placeholders,
 * recorded in m_plan in the same order.
 */
#include "db/embedded/SqlWriter.h"

#include "db/DbError.h"
#include "db/embedded/SchemaCache.h"
#include "db/embedded/TsqlDateFunctions.h"

#include <QHash>
#include <QSet>

namespace dt::db::embedded {

namespace {

using B = SqlNodeBuilder;

// Boundaries cut an expression into segments that foldPlus folds separately, so in "a + b = c"
// only "a + b" is folded. Commas, comparisons, semicolons and grammar keywords qualify; arithmetic
// symbols do not.
bool isBoundary(const NodeList& list, size_t i) {
  static const QSet<QString> symbols = {
      QStringLiteral(","),  QStringLiteral("="),  QStringLiteral("<"),
      QStringLiteral(">"),  QStringLiteral("<="), QStringLiteral(">="),
      QStringLiteral("<>"), QStringLiteral("!="), QStringLiteral(";")};
  const SqlNode& node = list[i];
  if (node.kind != SqlNode::Kind::Token) return false;
  if (node.token.kind == TokenKind::Symbol) return symbols.contains(node.token.text);
  if (!B::isKeyword(node)) return false;
  // left(...) and right(...) are functions, not joins.
  const bool call = i + 1 < list.size() && list[i + 1].kind == SqlNode::Kind::Group;
  return !((node.is("left") || node.is("right")) && call);
}

// Decides whether the node before a '+' or '-' ends an operand, which makes the sign binary. In "a
// * -b" the '-' follows a symbol and stays unary. In "select -1" it follows a keyword, so it also
// stays a sign.
bool endsOperand(const SqlNode& node) {
  if (node.kind != SqlNode::Kind::Token) return true;
  switch (node.token.kind) {
    case TokenKind::Symbol:
      return false;
    case TokenKind::Word:
      return !B::isKeyword(node);
    default:
      return true;
  }
}

// Two lone numbers keep SQLite's native '+', so "1 + 2" is not turned into a call.
bool isNumberTerm(const NodeList& term) {
  return term.size() == 1 && term.front().isKind(TokenKind::Number);
}

// Ends of a select list.
bool endsSelectList(const SqlNode& node) {
  // Clause keywords of subqueries sit inside Group nodes, so only this level's keywords end the
  // list.
  return node.is("from") || node.is("where") || node.is("group") || node.is("order") ||
         node.is("having") || node.is("union") || node.is("into") || node.is("except") ||
         node.is("intersect");
}

// T-SQL words of clauses the engine does not translate; SQLite would misread some of them.
const QSet<QString>& untranslated() {
  // writeToken refuses any Word token found in this set, wherever it appears.
  static const QSet<QString> words = {
      QStringLiteral("for"),     QStringLiteral("option"),   QStringLiteral("pivot"),
      QStringLiteral("unpivot"), QStringLiteral("over"),     QStringLiteral("output"),
      QStringLiteral("nolock"),  QStringLiteral("rowlock"),  QStringLiteral("tablesample"),
      QStringLiteral("compute"), QStringLiteral("readpast"), QStringLiteral("holdlock")};
  return words;
}

struct FunctionArity {
  int min;
  int max;
};

const QHash<QString, FunctionArity>& plainFunctions() {
  // These names pass through unchanged once the argument count falls within the inclusive min and
  // max, for example 1 to 99 for coalesce.
  static const QHash<QString, FunctionArity> functions = {
      {QStringLiteral("upper"), {1, 1}}, {QStringLiteral("lower"), {1, 1}},
      {QStringLiteral("ltrim"), {1, 1}}, {QStringLiteral("rtrim"), {1, 1}},
      {QStringLiteral("abs"), {1, 1}},   {QStringLiteral("replace"), {3, 3}},
      {QStringLiteral("count"), {1, 1}}, {QStringLiteral("sum"), {1, 1}},
      {QStringLiteral("max"), {1, 1}},   {QStringLiteral("min"), {1, 1}},
      {QStringLiteral("avg"), {1, 1}},   {QStringLiteral("coalesce"), {1, 99}},
      {QStringLiteral("nullif"), {2, 2}}};
  return functions;
}

void checkArity(const QString& name, size_t count, int min, int max) {
  // The message always cites the minimum, so round with four arguments reports "requires 2
  // argument(s)".
  if (static_cast<int>(count) < min || static_cast<int>(count) > max) {
    throw DbError(QStringLiteral("The %1 function requires %2 argument(s).").arg(name).arg(min),
                  174);
  }
}

}  // namespace

// The scope lists the tables whose columns sourceType searches; the pointers are only read.
SqlWriter::SqlWriter(std::vector<const TableSchema*> scope) : m_scope(std::move(scope)) {}

QString SqlWriter::quote(const QString& name) {
  QString escaped = name;
  // Embedded double quotes are doubled: a"b becomes "a""b".
  escaped.replace(u'"', QLatin1String("\"\""));
  return QLatin1Char('"') + escaped + QLatin1Char('"');
}

void SqlWriter::unsupported(const QString& what) {
  throw DbError(QStringLiteral("unsupported in the embedded engine: %1").arg(what));
}

void SqlWriter::text(const QString& sqlText) {
  // Pieces are joined by single spaces, which SQLite ignores between tokens; only the first piece
  // has none before it.
  if (!m_sql.isEmpty()) m_sql += QLatin1Char(' ');
  m_sql += sqlText;
}

void SqlWriter::placeholder(ParamRef ref) {
  // The ref is pushed before numbering, so the first placeholder is ?1 and m_plan[n-1] describes
  // ?n. A repeated literal gets a new placeholder each time.
  m_plan.push_back(std::move(ref));
  text(QLatin1Char('?') + QString::number(m_plan.size()));
}

// Every nested group, CASE block, call and '+' operand is written through here.
void SqlWriter::write(const NodeList& list) {
  // The 201st nested write() throws.
  if (m_depth > kMaxNestingDepth) nestedTooDeeply();
  ++m_depth;
  // The destructor also runs when an exception unwinds, so m_depth stays balanced.
  struct Leave {
    int& depth;
    ~Leave() { --depth; }
  } leave{m_depth};
  writeNodes(prepare(list));
}

NodeList SqlWriter::prepare(NodeList list) const {
  // Select lists are rewritten first, so the AS they insert is a keyword boundary that keeps an
  // alias outside a folded sum.
  rewriteSelects(list);
  return foldPlus(list);
}

// Rewrites only SELECTs at this level; subqueries are rewritten when write() recurses into their
// groups. "select top 5 a from t" becomes "select a from t LIMIT 5".
void SqlWriter::rewriteSelects(NodeList& list) const {
  NodeList limit;
  for (size_t i = 0; i < list.size(); ++i) {
    if (!list[i].is("select")) continue;
    size_t p = i + 1;
    // T-SQL puts DISTINCT or ALL before TOP, so TOP is looked for after them.
    if (p < list.size() && (list[p].is("distinct") || list[p].is("all"))) ++p;
    if (p < list.size() && list[p].is("top")) {
      if (p + 1 >= list.size()) unsupported(QStringLiteral("TOP without a count"));
      if (!limit.empty()) unsupported(QStringLiteral("two TOP clauses in one query"));
      // The count is the single node after TOP: a number, a variable or a parenthesised group.
      limit.push_back(list[p + 1]);
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(p),
                 list.begin() + static_cast<std::ptrdiff_t>(p + 2));
      // After the erase, p is the node that followed the count, such as PERCENT in "top 10
      // percent".
      if (p < list.size() && (list[p].is("percent") || list[p].is("with"))) {
        unsupported(QStringLiteral("TOP ... ") + list[p].token.text.toUpper());
      }
    }
    size_t end = p;
    while (end < list.size() && !endsSelectList(list[end])) ++end;
    if (end < list.size() && list[end].is("into")) unsupported(QStringLiteral("SELECT ... INTO"));
    NodeList items;
    std::vector<NodeList> parts = B::splitCommas(B::slice(list, p, end));
    for (size_t k = 0; k < parts.size(); ++k) {
      NodeList& item = parts[k];
      // "total = a + b" becomes "a + b AS "total"". At least three nodes are needed, so a bare "x
      // =" is left alone. A keyword on the left is not treated as an alias.
      if (item.size() >= 3 && item[1].isSymbol("=")) {
        if (item[0].isKind(TokenKind::Variable)) {
          unsupported(QStringLiteral("variable assignment inside a query"));
        }
        if (item[0].isName() && !B::isKeyword(item[0])) {
          SqlNode alias = item[0];
          item.erase(item.begin(), item.begin() + 2);
          item.push_back(B::word(QStringLiteral("AS")));
          item.push_back(B::quoted(alias.token.text));
        }
      }
      // Items are rejoined with fresh commas; an empty item from "a,,b" keeps both commas.
      if (k > 0) items.push_back(B::symbol(QStringLiteral(",")));
      items.insert(items.end(), item.begin(), item.end());
    }
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(p),
               list.begin() + static_cast<std::ptrdiff_t>(end));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(p), items.begin(), items.end());
    // Resumes after the rewritten list; the loop's ++i lands on the clause keyword. With an empty
    // list i becomes p - 1, which p >= 1 keeps valid.
    i = p + items.size() - 1;
  }
  if (limit.empty()) return;
  // The appended LIMIT would apply to the whole compound query rather than to one arm, so any
  // UNION, EXCEPT or INTERSECT at this level is refused.
  for (const SqlNode& node : list) {
    if (node.is("union") || node.is("except") || node.is("intersect")) {
      unsupported(QStringLiteral("TOP in a UNION"));
    }
  }
  // LIMIT goes last, after any ORDER BY, where SQLite's grammar requires it.
  list.push_back(B::word(QStringLiteral("LIMIT")));
  list.insert(list.end(), limit.begin(), limit.end());
}

NodeList SqlWriter::foldPlus(const NodeList& list) const {
  NodeList out;
  size_t i = 0;
  // Boundary nodes are copied as they are and the runs between them are folded: "x = a + 'b', c"
  // folds the runs "x", "a + 'b'" and "c".
  while (i < list.size()) {
    if (isBoundary(list, i)) {
      out.push_back(list[i++]);
      continue;
    }
    size_t j = i;
    while (j < list.size() && !isBoundary(list, j)) ++j;
    NodeList folded = foldSegment(B::slice(list, i, j));
    out.insert(out.end(), folded.begin(), folded.end());
    i = j;
  }
  return out;
}

// '+' is SQL Server's addition and its text concatenation at once; which one only the
// values tell, so it becomes tsql_add(a, b). The operands run up to the next '+' or '-' at
// the same level (higher-precedence operators stay inside).
NodeList SqlWriter::foldSegment(const NodeList& segment) const {
  std::vector<size_t> operators;
  int pluses = 0;
  // Starting at 1 means a leading sign always stays with the first operand.
  for (size_t k = 1; k < segment.size(); ++k) {
    if ((segment[k].isSymbol("+") || segment[k].isSymbol("-")) && endsOperand(segment[k - 1])) {
      operators.push_back(k);
      if (segment[k].isSymbol("+")) ++pluses;
    }
  }
  // A segment with only '-' operators comes back unchanged.
  if (pluses == 0) return segment;
  // Each '+' nests the sum so far one call deeper.
  if (pluses > kMaxNestingDepth) nestedTooDeeply();
  // acc starts as the first operand. Each operator either wraps acc and the next term into a call
  // or appends to them, so sums nest to the left: "1 + 2 + 'x'" becomes tsql_add(1 + 2, 'x'). "a +
  // b - c" becomes tsql_add(a, b) - c.
  NodeList acc = B::slice(segment, 0, operators.front());
  for (size_t n = 0; n < operators.size(); ++n) {
    const size_t op = operators[n];
    const size_t next = n + 1 < operators.size() ? operators[n + 1] : segment.size();
    NodeList term = B::slice(segment, op + 1, next);
    if (segment[op].isSymbol("+") && !(isNumberTerm(acc) && isNumberTerm(term))) {
      SqlNode call;
      call.kind = SqlNode::Kind::Call;
      call.function = QStringLiteral("tsql_add");
      call.args = {acc, term};
      acc = {call};
    } else {
      acc.push_back(segment[op]);
      acc.insert(acc.end(), term.begin(), term.end());
    }
  }
  return acc;
}

void SqlWriter::writeNodes(const NodeList& list) {
  for (size_t i = 0; i < list.size(); ++i) {
    const SqlNode& node = list[i];
    switch (node.kind) {
      // Group, CASE and Seq contents go back through write(), so each gets its own select rewrite
      // and '+' folding.
      case SqlNode::Kind::Group:
        text(QStringLiteral("("));
        write(node.kids);
        text(QStringLiteral(")"));
        continue;
      case SqlNode::Kind::Case:
        text(QStringLiteral("CASE"));
        write(node.kids);
        text(QStringLiteral("END"));
        continue;
      case SqlNode::Kind::Call:
        text(node.function + QLatin1Char('('));
        writeArgs(node.args);
        text(QStringLiteral(")"));
        continue;
      case SqlNode::Kind::Seq:
        write(node.kids);
        continue;
      case SqlNode::Kind::Token:
        break;
    }
    const bool nextIsGroup = i + 1 < list.size() && list[i + 1].kind == SqlNode::Kind::Group;
    // dbo.name is name: the file has one schema.
    if (node.isName() && node.token.text.compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0 &&
        i + 2 < list.size() && list[i + 1].isSymbol(".") && list[i + 2].isName()) {
      // Skips "dbo" here and "." through the loop's ++i, so the name is written next, or read as a
      // call if a group follows it.
      ++i;
      continue;
    }
    // After INTO, INSERT, TABLE or UPDATE, a word before parentheses names a table and its column
    // list, as in "insert into t (a, b)", not a call.
    const bool tableName = i > 0 && (list[i - 1].is("into") || list[i - 1].is("insert") ||
                                     list[i - 1].is("table") || list[i - 1].is("update"));
    // Any other non-keyword word before a group is a call. Its name is lowered for matching, and
    // the group is consumed along with it.
    if (node.isKind(TokenKind::Word) && nextIsGroup && !tableName && !B::isKeyword(node)) {
      writeFunction(node.token.text.toLower(), list[i + 1]);
      ++i;
      continue;
    }
    // LEFT and RIGHT are keywords for joins, so they reach this point only when parentheses
    // follow.
    if ((node.is("left") || node.is("right")) && nextIsGroup) {
      writeFunction(node.token.text.toLower(), list[i + 1]);
      ++i;
      continue;
    }
    writeToken(node);
  }
}

void SqlWriter::writeToken(const SqlNode& node) {
  const Token& token = node.token;
  switch (token.kind) {
    case TokenKind::Word:
      if (untranslated().contains(token.text.toLower())) unsupported(token.text.toUpper());
      text(token.text);
      return;
    case TokenKind::Number:
      text(token.text);
      return;
    // Bracketed or quoted names are rewritten in SQLite's double-quote form.
    case TokenKind::Quoted:
      text(quote(token.text));
      return;
    case TokenKind::String:
      // Each text literal becomes a bound value followed by COLLATE tsql, so comparisons with it
      // use that collation.
      placeholder({ParamRef::Source::Literal, node.ordinal, {}});
      text(QStringLiteral("COLLATE tsql"));
      return;
    case TokenKind::Variable:
      // Variables are matched by lower-case name; their index is unused.
      placeholder({ParamRef::Source::Variable, 0, token.text.toLower()});
      return;
    case TokenKind::Param:
      placeholder({ParamRef::Source::User, node.ordinal, {}});
      return;
    case TokenKind::Symbol:
      if (token.text == QLatin1String("^") || token.text == QLatin1String("!<") ||
          token.text == QLatin1String("!>")) {
        unsupported(QStringLiteral("operator ") + token.text);
      }
      // Semicolons are dropped.
      if (token.text != QLatin1String(";")) text(token.text);
      return;
  }
}

// from lets callers skip leading arguments, such as the date part name.
void SqlWriter::writeArgs(const std::vector<NodeList>& args, size_t from) {
  for (size_t k = from; k < args.size(); ++k) {
    if (k > from) text(QStringLiteral(","));
    write(args[k]);
  }
}

// Resolution order: direct renames, then reordered special functions, then date functions, then
// pass-through functions; anything else throws. "isnull(a, 0)" becomes "ifnull( a , 0 )". Since
// getdate() splits into zero arguments, it passes the 0..0 check.
void SqlWriter::writeFunction(const QString& name, const SqlNode& group) {
  const std::vector<NodeList> args = B::splitCommas(group.kids);
  auto simple = [&](const char* sqliteName, int min, int max) {
    checkArity(name, args.size(), min, max);
    text(QLatin1String(sqliteName) + QLatin1Char('('));
    writeArgs(args);
    text(QStringLiteral(")"));
  };
  if (name == QLatin1String("getdate")) return simple("tsql_getdate", 0, 0);
  if (name == QLatin1String("isnull")) return simple("ifnull", 2, 2);
  if (name == QLatin1String("isnumeric")) return simple("tsql_isnumeric", 1, 1);
  if (name == QLatin1String("len")) return simple("tsql_len", 1, 1);
  if (name == QLatin1String("substring")) return simple("substr", 3, 3);
  if (name == QLatin1String("round")) return simple("tsql_round", 2, 3);
  // RIGHT only needs a rename, while LEFT needs its arguments rearranged below.
  if (name == QLatin1String("right")) return simple("tsql_right", 2, 2);
  if (writeSpecialFunction(name, group, args)) return;
  if (name == QLatin1String("dateadd") || name == QLatin1String("datepart") ||
      name == QLatin1String("datediff") || name == QLatin1String("year") ||
      name == QLatin1String("month") || name == QLatin1String("day")) {
    return writeDateFunction(name, args);
  }
  const auto plain = plainFunctions().constFind(name);
  if (plain != plainFunctions().constEnd()) {
    checkArity(name, args.size(), plain->min, plain->max);
    text(name + QLatin1Char('('));
    writeArgs(args);
    text(QStringLiteral(")"));
    return;
  }
  unsupported(QStringLiteral("function ") + name.toUpper());
}

// Functions whose arguments the translation takes apart or reorders.
bool SqlWriter::writeSpecialFunction(const QString& name, const SqlNode& group,
                                     const std::vector<NodeList>& args) {
  // left(s, n) becomes substr(s, 1, n).
  if (name == QLatin1String("left")) {
    checkArity(name, args.size(), 2, 2);
    text(QStringLiteral("substr("));
    write(args[0]);
    text(QStringLiteral(", 1,"));
    write(args[1]);
    text(QStringLiteral(")"));
    return true;
  }
  // charindex(find, in) becomes instr(in, find), with the arguments swapped.
  if (name == QLatin1String("charindex")) {
    checkArity(name, args.size(), 2, 2);
    text(QStringLiteral("instr("));
    write(args[1]);
    text(QStringLiteral(","));
    write(args[0]);
    text(QStringLiteral(")"));
    return true;
  }
  if (name == QLatin1String("object_id")) {
    checkArity(name, args.size(), 1, 1);
    // The name is resolved through tsql_objname and looked up in sysobjects by a scalar subquery.
    text(QStringLiteral("(SELECT id FROM sysobjects WHERE name = tsql_objname("));
    write(args[0]);
    text(QStringLiteral("))"));
    return true;
  }
  if (name == QLatin1String("cast")) {
    // The search keeps the last top-level AS. In "cast(x as int)" the expression is "x" and the
    // type is "int". Style -1 stands for no style.
    size_t as = group.kids.size();
    for (size_t k = 0; k < group.kids.size(); ++k) {
      if (group.kids[k].is("as")) as = k;
    }
    if (as == group.kids.size())
      throw DbError(QStringLiteral("Incorrect syntax near 'cast'."), 102);
    writeCast(B::slice(group.kids, 0, as), B::slice(group.kids, as + 1, group.kids.size()),
              QStringLiteral("-1"));
    return true;
  }
  // CONVERT puts the type first, so its arguments reach writeCast in reverse order. A style must
  // be one number token, and it is copied into the text.
  if (name == QLatin1String("convert")) {
    checkArity(name, args.size(), 2, 3);
    QString style = QStringLiteral("-1");
    if (args.size() == 3) {
      if (args[2].size() != 1 || !args[2][0].isKind(TokenKind::Number)) {
        unsupported(QStringLiteral("CONVERT with a style that is not a number"));
      }
      style = args[2][0].token.text;
    }
    writeCast(args[1], args[0], style);
    return true;
  }
  return false;
}

void SqlWriter::writeDateFunction(const QString& function, const std::vector<NodeList>& args) {
  // YEAR, MONTH and DAY become tsql_datepart with their own name as the part.
  if (function == QLatin1String("year") || function == QLatin1String("month") ||
      function == QLatin1String("day")) {
    checkArity(function, args.size(), 1, 1);
    text(QStringLiteral("tsql_datepart('%1',").arg(function));
    write(args[0]);
    text(QStringLiteral(")"));
    return;
  }
  // DATEPART takes (part, date), while DATEADD and DATEDIFF take three arguments. The part must be
  // a single name that canonicalPart accepts; otherwise error 9810 is raised.
  const int arity = function == QLatin1String("datepart") ? 2 : 3;
  checkArity(function, args.size(), arity, arity);
  const QString part = args[0].size() == 1 && args[0][0].isName()
                           ? TsqlDateFunctions::canonicalPart(args[0][0].token.text)
                           : QString();
  if (part.isEmpty()) {
    throw DbError(QStringLiteral("Invalid parameter 1 specified for %1.").arg(function), 9810);
  }
  text(QStringLiteral("tsql_%1('%2',").arg(function, part));
  writeArgs(args, 1);
  text(QStringLiteral(")"));
}

void SqlWriter::writeCast(const NodeList& expr, const NodeList& type, const QString& style) {
  // The type is a name, optionally followed by a group with a length: varchar(10) gives 10,
  // varchar(max) gives 0, and a length that is not a number also gives 0 through toInt.
  if (type.empty() || !type[0].isName()) unsupported(QStringLiteral("conversion without a type"));
  const QString base = type[0].token.text.toLower();
  int length = 30;  // SQL Server's length for CAST(x AS varchar) without one
  if (type.size() > 1 && type[1].kind == SqlNode::Kind::Group && !type[1].kids.empty()) {
    const SqlNode& first = type[1].kids.front();
    length = first.is("max") ? 0 : first.token.text.toInt();
  }
  // Only a known type's name is read (and, for whole numbers, copied into the text).
  const ColumnType parsed = ColumnType::isTypeName(base) ? ColumnType::parse(base) : ColumnType();
  const QString src = sourceType(expr);
  switch (parsed.family) {
    // Whole-number types pass the source type and the target name, with integer written as int.
    case ColumnType::Family::Integer:
      text(QStringLiteral("tsql_toint("));
      write(expr);
      text(QStringLiteral(", '%1', '%2')")
               .arg(src, base == QLatin1String("integer") ? QStringLiteral("int") : base));
      return;
    case ColumnType::Family::Bit:
      text(QStringLiteral("tsql_tobit("));
      write(expr);
      text(QStringLiteral(")"));
      return;
    case ColumnType::Family::Decimal:
    case ColumnType::Family::Float:
      text(QStringLiteral("tsql_tonum("));
      write(expr);
      text(QStringLiteral(", '%1', '%2')")
               .arg(src, parsed.family == ColumnType::Family::Float ? QStringLiteral("float")
                                                                    : QStringLiteral("numeric")));
      return;
    case ColumnType::Family::Text:
      text(QStringLiteral("tsql_totext("));
      write(expr);
      // Text conversions pass the length, whether the type is fixed-length, and the style:
      // varchar(10) gives tsql_totext( x , 10, 0 or 1, -1) before the style of any CONVERT.
      text(QStringLiteral(", %1, %2, %3)").arg(length).arg(parsed.fixed ? 1 : 0).arg(style));
      return;
    case ColumnType::Family::DateTime:
      text(QStringLiteral("tsql_todatetime("));
      write(expr);
      text(QStringLiteral(")"));
      return;
    case ColumnType::Family::Other:
      break;
  }
  // Families with no case above end here.
  unsupported(QStringLiteral("conversion to ") + base);
}

// The type SQL Server would name in a conversion message: the column's own text type when
// the expression is a column of a table in the statement.
QString SqlWriter::sourceType(const NodeList& expr) const {
  // A lone text literal is nvarchar when written as N'...', and varchar otherwise.
  if (expr.size() == 1 && expr[0].isKind(TokenKind::String)) {
    return expr[0].token.national ? QStringLiteral("nvarchar") : QStringLiteral("varchar");
  }
  if (expr.empty() || !expr.back().isName()) return QStringLiteral("varchar");
  // Only a lone name or a qualified a.b is looked up, by its last part alone. The first table in
  // scope with that column decides, and a non-text or unknown column gives varchar.
  if (expr.size() != 1 && !(expr.size() == 3 && expr[1].isSymbol("."))) {
    return QStringLiteral("varchar");
  }
  for (const TableSchema* table : m_scope) {
    if (const ColumnSchema* column = table->column(expr.back().token.text)) {
      if (column->type.isText())
        return column->type.national ? QStringLiteral("nvarchar") : QStringLiteral("varchar");
    }
  }
  return QStringLiteral("varchar");
}

}  // namespace dt::db::embedded
