// Batches are parsed once per shape: the text with its literals' values left out. A text
// read from the cache must give exactly the tokens the tokenizer gives it, whatever comments,
// names and doubled quotes stand around its literals.
#include "db/DbError.h"
#include "db/embedded/BatchParseCache.h"
#include "db/embedded/TsqlTokenizer.h"

#include <gtest/gtest.h>

namespace dt::db::embedded {
namespace {

std::string described(const std::vector<Token>& tokens) {
  std::string out;
  for (const Token& t : tokens) {
    out += std::to_string(static_cast<int>(t.kind)) + (t.national ? "N" : "") + ':' +
           t.text.toStdString() + ' ';
  }
  return out;
}

std::vector<QString> tokenizerLiterals(const QString& text) {
  std::vector<QString> values;
  for (const Token& t : TsqlTokenizer::tokenize(text)) {
    if (t.kind == TokenKind::String) values.push_back(t.text);
  }
  return values;
}

struct ShapeCase {
  const char* text;
  const char* shape;
  const char* otherValues;  // the same shape with other values
};

void PrintTo(const ShapeCase& c, std::ostream* out) { *out << c.text; }

class LiteralShapeTest : public ::testing::TestWithParam<ShapeCase> {};

// The literals found are those the tokenizer finds, and the shape leaves out only their values.
TEST_P(LiteralShapeTest, FindsTheTokenizersLiterals) {
  const QString text = QString::fromUtf8(GetParam().text);
  QString shape;
  std::vector<QString> values;
  ASSERT_TRUE(splitLiterals(text, shape, values));
  EXPECT_EQ(shape.toStdString(), GetParam().shape);
  EXPECT_EQ(values, tokenizerLiterals(text));
}

// A text whose shape was parsed before gets its own values in the tokens the tokenizer would
// give it, from the layout kept for the first.
TEST_P(LiteralShapeTest, SecondTextOfTheShapeGetsItsOwnTokens) {
  BatchParseCache cache;
  const ParsedBatch first = cache.parse(QString::fromUtf8(GetParam().text));
  const QString other = QString::fromUtf8(GetParam().otherValues);
  const ParsedBatch second = cache.parse(other);
  EXPECT_EQ(second.layout, first.layout);
  EXPECT_EQ(described(second.tokens), described(TsqlTokenizer::tokenize(other)));
  EXPECT_EQ(described(cache.parse(QString::fromUtf8(GetParam().text)).tokens),
            described(first.tokens));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LiteralShapeTest,
    ::testing::Values(
        ShapeCase{"update t set a='x', b=N'甲' where k='1'", "update t set a='', b=N'' where k=''",
                  "update t set a='yy', b=N'乙丙' where k='22'"},
        ShapeCase{"select 'it''s', '''', ''", "select '', '', ''", "select 'a', 'b''', 'c'"},
        ShapeCase{"select [it's], \"a'b\", 'v' from [x]]']",
                  "select [it's], \"a'b\", '' from [x]]']",
                  "select [it's], \"a'b\", 'w' from [x]]']"},
        ShapeCase{"select 1 -- don't\n, 'v' /* it's /* nested's */ still's */, 'w'",
                  "select 1 -- don't\n, '' /* it's /* nested's */ still's */, ''",
                  "select 1 -- don't\n, 'p' /* it's /* nested's */ still's */, 'q'"},
        ShapeCase{"select '--', '/*', '*/', '[', '\"' from t", "select '', '', '', '', '' from t",
                  "select 'a', 'b', 'c', 'd', 'e' from t"},
        ShapeCase{"select 1*/**/'v'-/**/-1", "select 1*/**/''-/**/-1", "select 1*/**/'w'-/**/-1"},
        ShapeCase{"insert into t values (?, 'a', @v)", "insert into t values (?, '', @v)",
                  "insert into t values (?, 'bbb', @v)"}));

// A literal's N prefix is part of the shape: the translation depends on it.
TEST(BatchParseCache, NationalPrefixMakesAnotherShape) {
  BatchParseCache cache;
  const ParsedBatch plain = cache.parse(QStringLiteral("select 'a'"));
  const ParsedBatch national = cache.parse(QStringLiteral("select N'a'"));
  EXPECT_NE(plain.layout, national.layout);
  EXPECT_TRUE(national.tokens.back().national);
  EXPECT_FALSE(plain.tokens.back().national);
}

// An unclosed string, name or comment is the tokenizer's error, each time it is sent.
TEST(BatchParseCache, UnclosedTextsAreRefusedEveryTime) {
  for (const char* text : {"select 'abc", "select [abc", "select 1 /* a /* b */", "select \"a"}) {
    QString shape;
    std::vector<QString> values;
    EXPECT_FALSE(splitLiterals(QString::fromUtf8(text), shape, values)) << text;
    BatchParseCache cache;
    for (int i = 0; i < 2; ++i) EXPECT_THROW(cache.parse(QString::fromUtf8(text)), DbError) << text;
  }
}

// A text the parser refuses leaves nothing behind for the next text of its shape.
TEST(BatchParseCache, RefusedTextIsNotKept) {
  BatchParseCache cache;
  EXPECT_THROW(cache.parse(QStringLiteral("grant 'a'")), DbError);
  EXPECT_THROW(cache.parse(QStringLiteral("grant 'b'")), DbError);
}

}  // namespace
}  // namespace dt::db::embedded
