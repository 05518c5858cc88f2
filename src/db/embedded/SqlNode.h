#pragma once

#include "db/embedded/TsqlToken.h"

#include <vector>

namespace dt::db::embedded {

// A statement's tokens as a tree: parenthesised groups and CASE ... END blocks become one
// node each, so that rewrites see an operand as one unit. Call and Seq nodes are made by
// rewrites.
struct SqlNode {
  enum class Kind { Token, Group, Case, Call, Seq };
  Kind kind = Kind::Token;
  Token token;
  int ordinal = -1;  // String: the literal's number in its statement; Param: the marker's
  std::vector<SqlNode> kids;
  QString function;
  std::vector<std::vector<SqlNode>> args;

  bool is(const char* keyword) const { return kind == Kind::Token && token.is(keyword); }
  bool isSymbol(const char* s) const { return kind == Kind::Token && token.isSymbol(s); }
  bool isName() const { return kind == Kind::Token && token.isName(); }
  bool isKind(TokenKind k) const { return kind == Kind::Token && token.kind == k; }
};

using NodeList = std::vector<SqlNode>;

// How deep parentheses, CASE blocks, '+' chains and IF statements may nest. Every step that
// follows the nesting does so by recursion, so a deeper text is refused before it could
// exhaust the stack. SQLite's own parser stops well below this for parentheses.
inline constexpr int kMaxNestingDepth = 200;

// Raises the error SQL Server gives for a statement nested too deeply.
[[noreturn]] void nestedTooDeeply();

class SqlNodeBuilder {
 public:
  // Builds the tree of tokens [begin, end). Literal and marker ordinals count from 0 in text
  // order. Throws DbError for unbalanced parentheses or CASE without END.
  static NodeList build(const std::vector<Token>& tokens, size_t begin, size_t end);

  // Words that are part of the statement's grammar rather than names or functions.
  static bool isKeyword(const SqlNode& node);
  static NodeList slice(const NodeList& list, size_t from, size_t to);
  static std::vector<NodeList> splitCommas(const NodeList& list);
  static SqlNode word(const QString& text);
  static SqlNode quoted(const QString& name);
  static SqlNode symbol(const QString& text);
};

}  // namespace dt::db::embedded
