#pragma once

#include "db/embedded/TsqlToken.h"

#include <vector>

namespace dt::db::embedded {

// Splits a T-SQL text into tokens. Strings, bracketed names, variables and comments are
// recognised here once, so that no later step ever looks at raw statement text.
class TsqlTokenizer {
 public:
  // Throws DbError for an unclosed string, name or comment, or a character T-SQL has no use
  // for.
  static std::vector<Token> tokenize(const QString& text);
};

}  // namespace dt::db::embedded
