#include "db/embedded/SyntaxError.h"

namespace dt::db::embedded {

namespace {
constexpr int kShownStringCharacters = 6;
constexpr int kShownNameCharacters = 128;  // the longest name SQL Server allows
}  // namespace

QString shownToken(const Token& token) {
  const int limit = token.kind == TokenKind::String ? kShownStringCharacters : kShownNameCharacters;
  if (token.text.size() <= limit) return token.text;
  QString shown = token.text.left(limit);
  if (shown.back().isHighSurrogate()) shown.chop(1);
  return shown + QStringLiteral("...");
}

DbError incorrectSyntaxNear(const Token& token) {
  return DbError(QStringLiteral("Incorrect syntax near '%1'.").arg(shownToken(token)), 102,
                 QStringLiteral("42000"));
}

}  // namespace dt::db::embedded
