#pragma once

#include "db/DbError.h"
#include "db/embedded/TsqlToken.h"

namespace dt::db::embedded {

// The token as an error may show it: a string literal by its first few characters only
// (it may hold data or a password), any other token as it was written.
QString shownToken(const Token& token);

// SQL Server's error 102, "Incorrect syntax near '<token>'.", for the token where the text
// goes wrong.
DbError incorrectSyntaxNear(const Token& token);

}  // namespace dt::db::embedded
