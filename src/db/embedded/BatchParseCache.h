#pragma once

#include "db/embedded/BatchParser.h"
#include "db/embedded/TsqlToken.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

namespace dt::db::embedded {

// The shape of a statement: its tokens with the values of the text literals left out, what its
// translation depends on (whether a literal is national stays in). Its hash is worked out once:
// a shape is looked up for every statement run, and shapes run to a few thousand characters.
struct StatementShape {
  QString text;
  size_t hash = 0;

  StatementShape() = default;
  explicit StatementShape(QString shapeText)
      : text(std::move(shapeText)), hash(qHash(text, QHashSeed::globalSeed())) {}
  bool operator==(const StatementShape& other) const {
    return hash == other.hash && text == other.text;
  }
};

inline size_t qHash(const StatementShape& shape, size_t = 0) { return shape.hash; }

// The parse of a batch without the values of its text literals: the same for every text of
// its shape.
struct BatchLayout {
  std::vector<BatchStatement> statements;
  std::vector<int> markersBefore;        // '?' markers before each token, then the total
  std::vector<size_t> literals;          // the tokens of the text literals, in order
  std::vector<Token> tokens;             // with the literals' values left empty
  QHash<size_t, StatementShape> shapes;  // of each query statement, by its first token
};

// A batch taken apart: its layout and its own tokens.
struct ParsedBatch {
  std::shared_ptr<const BatchLayout> layout;
  std::vector<Token> tokens;
};

// Tokenizes and parses batches, keeping each layout by the batch's text with the values of
// its literals left out. Statements that carry their values as literals are sent again and
// again with other values: such a batch costs one pass over its characters, not a
// tokenization and a parse.
class BatchParseCache {
 public:
  // Throws DbError as the tokenizer and the parser do; a text they refuse is never kept.
  ParsedBatch parse(const QString& sql);

 private:
  QHash<QString, std::shared_ptr<const BatchLayout>> m_layouts;
};

// The shape of the statement tokens[begin, end).
StatementShape statementShape(const std::vector<Token>& tokens, size_t begin, size_t end);

// The text literals of a T-SQL text, found as the tokenizer finds them: `shape` is the text
// with each literal's value left out ('' and N'' stay), `values` the values with doubled
// quotes undone. False when the text has an unclosed string, name or comment.
bool splitLiterals(const QString& sql, QString& shape, std::vector<QString>& values);

}  // namespace dt::db::embedded
