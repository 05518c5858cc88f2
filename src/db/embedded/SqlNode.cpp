/*
 * Turns a flat token range into a tree. Builder::read walks the tokens left to right and recurses
 * on "(" and "case", so each group or CASE block becomes one node whose kids hold its contents; it
 * returns when it meets the matching closer. One Builder serves the whole range, so literal and
 * marker ordinals follow text order even inside nested groups. Each recursion checks the depth
 * against kMaxNestingDepth. The static helpers below slice lists, split them at commas, classify
 * keywords and make the synthetic tokens that rewrites insert.
 */
#include "db/embedded/SqlNode.h"

#include "db/DbError.h"

#include <QSet>

namespace dt::db::embedded {

namespace {

class Builder {
 public:
  // Only a reference to the tokens is kept, so the vector must outlive the Builder; m_end bounds
  // every read.
  Builder(const std::vector<Token>& tokens, size_t end) : m_tokens(tokens), m_end(end) {}

  // Reads nodes until `closer` (")" or "end") or the end of the range.
  NodeList read(size_t& pos, const char* closer, int depth = 0) {
    // depth counts the groups and CASE blocks that are open, so the 201st nested one throws before
    // any further recursion.
    if (depth > kMaxNestingDepth) nestedTooDeeply();
    NodeList list;
    while (pos < m_end) {
      const Token& token = m_tokens[pos];
      // A closer only matches its own kind. It is consumed and not stored, because the enclosing
      // node keeps only the opening token.
      if (closer && ((token.isSymbol(")") && QLatin1String(closer) == QLatin1String(")")) ||
                     (token.is("end") && QLatin1String(closer) == QLatin1String("end")))) {
        ++pos;
        return list;
      }
      // A ")" reaching this point has no open group at this level, either at top level or directly
      // inside a CASE body, as in "case when a) end".
      if (token.isSymbol(")")) throw DbError(QStringLiteral("Incorrect syntax near ')'."), 102);
      SqlNode node;
      node.token = token;
      ++pos;
      if (token.isSymbol("(")) {
        node.kind = SqlNode::Kind::Group;
        node.kids = read(pos, ")", depth + 1);
      } else if (token.is("case")) {
        node.kind = SqlNode::Kind::Case;
        node.kids = read(pos, "end", depth + 1);
      } else if (token.kind == TokenKind::String) {
        // The counters persist across recursion: in "'a' + ('b')", 'a' gets 0 and 'b' gets 1.
        node.ordinal = m_literals++;
      } else if (token.kind == TokenKind::Param) {
        node.ordinal = m_params++;
      }
      list.push_back(std::move(node));
    }
    // Running out of tokens while a closer is pending means an unmatched "(" or a CASE without
    // END. At top level the closer is null, and the list is returned.
    if (closer) {
      throw DbError(QLatin1String(closer) == QLatin1String(")")
                        ? QStringLiteral("Incorrect syntax near '('.")
                        : QStringLiteral("Incorrect syntax near the keyword 'case'."),
                    102);
    }
    return list;
  }

 private:
  const std::vector<Token>& m_tokens;
  size_t m_end;
  int m_literals = 0;
  int m_params = 0;
};

}  // namespace

void nestedTooDeeply() {
  throw DbError(QStringLiteral("Some part of your SQL statement is nested too deeply (more than "
                               "%1 levels). Rewrite the query or break it up into smaller queries.")
                    .arg(kMaxNestingDepth),
                191);
}

NodeList SqlNodeBuilder::build(const std::vector<Token>& tokens, size_t begin, size_t end) {
  Builder builder(tokens, end);
  size_t pos = begin;
  return builder.read(pos, nullptr);
}

// Only plain Word tokens can match, compared in lower case, so a bracketed or quoted name such as
// [select] is never a keyword.
bool SqlNodeBuilder::isKeyword(const SqlNode& node) {
  static const QSet<QString> keywords = {
      QStringLiteral("select"),    QStringLiteral("from"),     QStringLiteral("where"),
      QStringLiteral("and"),       QStringLiteral("or"),       QStringLiteral("not"),
      QStringLiteral("is"),        QStringLiteral("in"),       QStringLiteral("like"),
      QStringLiteral("between"),   QStringLiteral("when"),     QStringLiteral("then"),
      QStringLiteral("else"),      QStringLiteral("as"),       QStringLiteral("on"),
      QStringLiteral("join"),      QStringLiteral("inner"),    QStringLiteral("outer"),
      QStringLiteral("cross"),     QStringLiteral("full"),     QStringLiteral("left"),
      QStringLiteral("right"),     QStringLiteral("group"),    QStringLiteral("order"),
      QStringLiteral("by"),        QStringLiteral("having"),   QStringLiteral("union"),
      QStringLiteral("all"),       QStringLiteral("distinct"), QStringLiteral("top"),
      QStringLiteral("set"),       QStringLiteral("values"),   QStringLiteral("into"),
      QStringLiteral("exists"),    QStringLiteral("escape"),   QStringLiteral("asc"),
      QStringLiteral("desc"),      QStringLiteral("insert"),   QStringLiteral("update"),
      QStringLiteral("delete"),    QStringLiteral("with"),     QStringLiteral("except"),
      QStringLiteral("intersect"), QStringLiteral("any"),      QStringLiteral("some"),
      QStringLiteral("default"),   QStringLiteral("collate")};
  return node.kind == SqlNode::Kind::Token && node.token.kind == TokenKind::Word &&
         keywords.contains(node.token.text.toLower());
}

NodeList SqlNodeBuilder::slice(const NodeList& list, size_t from, size_t to) {
  // The end is clamped to the list's size, and a reversed or empty range yields an empty list:
  // slice(list, 5, 3) gives {}.
  to = std::min(to, list.size());
  if (from >= to) return {};
  return NodeList(list.begin() + static_cast<std::ptrdiff_t>(from),
                  list.begin() + static_cast<std::ptrdiff_t>(to));
}

// Only top-level commas split, because commas inside parentheses live in Group kids. "a,,b" gives
// three parts with an empty middle one, and "a," gives two. Only an empty list gives no parts, so
// f() has zero arguments.
std::vector<NodeList> SqlNodeBuilder::splitCommas(const NodeList& list) {
  std::vector<NodeList> parts(1);
  for (const SqlNode& node : list) {
    if (node.isSymbol(",")) {
      parts.emplace_back();
    } else {
      parts.back().push_back(node);
    }
  }
  if (parts.size() == 1 && parts.front().empty()) parts.clear();
  return parts;
}

// These synthetic tokens carry national = false and ordinal -1; rewrites use them for words, names
// and symbols they insert.
SqlNode SqlNodeBuilder::word(const QString& text) {
  SqlNode node;
  node.token = Token{TokenKind::Word, text, false};
  return node;
}

SqlNode SqlNodeBuilder::quoted(const QString& name) {
  SqlNode node;
  node.token = Token{TokenKind::Quoted, name, false};
  return node;
}

SqlNode SqlNodeBuilder::symbol(const QString& text) {
  SqlNode node;
  node.token = Token{TokenKind::Symbol, text, false};
  return node;
}

}  // namespace dt::db::embedded
