#pragma once

#include "db/embedded/TsqlToken.h"

#include <vector>

namespace dt::db::embedded {

struct BatchStatement {
  enum class Kind { Query, Declare, Set, If, Ddl, Begin, Commit, Rollback, NoCount };
  Kind kind = Kind::Query;
  size_t begin = 0;  // token range [begin, end)
  size_t end = 0;
  size_t conditionEnd = 0;               // If: the condition is [begin + 1, conditionEnd)
  std::vector<BatchStatement> branches;  // If: the statement, then the ELSE statement if any
};

// Finds the statement boundaries of a batch: statements follow each other without
// semicolons, as SQL Server allows, so a statement ends where the next statement's keyword
// stands outside parentheses and CASE.
class BatchParser {
 public:
  // Throws DbError for statements outside the supported subset and for an empty batch.
  static std::vector<BatchStatement> parse(const std::vector<Token>& tokens);
};

}  // namespace dt::db::embedded
