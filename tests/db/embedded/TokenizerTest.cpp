// The T-SQL tokenizer: each text and the tokens it gives, written as kind:text.
#include "db/DbError.h"
#include "db/embedded/TsqlTokenizer.h"

#include <gtest/gtest.h>

namespace dt::db::embedded {
namespace {

std::string described(const std::vector<Token>& tokens) {
  static const char* const kKinds[] = {"w", "q", "s", "n", "v", "p", "y"};
  std::string out;
  for (const Token& t : tokens) {
    if (!out.empty()) out += ' ';
    out += kKinds[static_cast<int>(t.kind)];
    if (t.national) out += 'N';
    out += ':' + t.text.toStdString();
  }
  return out;
}

struct TokenCase {
  const char* text;
  const char* tokens;
};

class TokenizerTest : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenizerTest, GivesTheTokens) {
  EXPECT_EQ(described(TsqlTokenizer::tokenize(QString::fromUtf8(GetParam().text))),
            GetParam().tokens);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TokenizerTest,
    ::testing::Values(
        TokenCase{"select a.b,c from t where x<=1 and y<>'z'",
                  "w:select w:a y:. w:b y:, w:c w:from w:t w:where w:x y:<= n:1 w:and w:y y:<> "
                  "s:z"},
        TokenCase{"'it''s' N'甲乙' '' 'a''' ''''", "s:it's sN:甲乙 s: s:a' s:'"},
        TokenCase{"\tselect\r\n@seq=isnull(max(serial),0)+1\u3000from#t",
                  "w:select v:@seq y:= w:isnull y:( w:max y:( w:serial y:) y:, n:0 y:) y:+ n:1 "
                  "w:from#t"},
        TokenCase{"品名 [a]]b] \"c\" ? 1.5e3 .5 x$1 -- note\n/* a /* b */ c */ %&|^~;",
                  "w:品名 q:a]b q:c p:? n:1.5e3 n:.5 w:x$1 y:% y:& y:| y:^ y:~ y:;"}));

struct TokenErrorCase {
  const char* text;
  int nativeCode;
};

class TokenizerErrorTest : public ::testing::TestWithParam<TokenErrorCase> {};

TEST_P(TokenizerErrorTest, RefusesTheText) {
  try {
    TsqlTokenizer::tokenize(QString::fromUtf8(GetParam().text));
    ADD_FAILURE() << "no error for " << GetParam().text;
  } catch (const DbError& error) {
    EXPECT_EQ(error.nativeCode(), GetParam().nativeCode) << error.message().toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TokenizerErrorTest,
    ::testing::Values(TokenErrorCase{"select 'abc", 105}, TokenErrorCase{"select 'a''", 105},
                      TokenErrorCase{"select [a", 105}, TokenErrorCase{"/* open", 113},
                      TokenErrorCase{"select `a`", 102}, TokenErrorCase{"select @", 102}));

}  // namespace
}  // namespace dt::db::embedded
