#include "EngineFixture.h"

// Statement texts meant to break the engine: nesting deep enough to exhaust the stack, type
// names that carry SQL, and unclosed quotes in front of data that must not be echoed.
namespace dt::db::test {
namespace {

QString repeated(const char* piece, int times) {
  return QString::fromLatin1(piece).repeated(times);
}

// Parentheses, CASE blocks, '+' chains and IF statements nested `depth` deep around 1.
QString parentheses(int depth) {
  return QStringLiteral("select ") + repeated("(", depth) + QStringLiteral("1") +
         repeated(")", depth);
}
QString cases(int depth) {
  return QStringLiteral("select ") + repeated("case when 1=1 then ", depth) + QStringLiteral("1") +
         repeated(" end", depth);
}
QString plusChain(int terms) { return QStringLiteral("select 'a'") + repeated("+'a'", terms - 1); }
QString ifs(int depth) { return repeated("if 1=1 ", depth) + QStringLiteral("select 1"); }
QString elseIfs(int depth) {
  return QStringLiteral("if 1=0 select 0 ") + repeated("else if 1=0 select 0 ", depth) +
         QStringLiteral("else select 1");
}

class NestingTest : public EngineFixture {};

TEST_F(NestingTest, TooDeepNestingFailsWithAnErrorInsteadOfExhaustingTheStack) {
  const std::pair<const char*, QString> statements[] = {
      {"100000 parentheses", parentheses(100000)},
      {"201 parentheses", parentheses(201)},
      {"parentheses in a where clause", QStringLiteral("select 1 where 1 = ") +
                                            repeated("(", 5000) + QStringLiteral("1") +
                                            repeated(")", 5000)},
      {"100000 CASE blocks", cases(100000)},
      {"a '+' chain of 100000 terms", plusChain(100000)},
      {"a '+' chain in every one of 150 parentheses",
       QStringLiteral("select ") + repeated("('a'+'a'+'a'+'a'+'a'+'a'+", 150) +
           QStringLiteral("'a'") + repeated(")", 150)},
      {"100000 nested IF statements", ifs(100000)},
      {"100000 ELSE IF statements", elseIfs(100000)},
  };
  for (const auto& [what, sql] : statements) {
    const DbError error = errorOf(sql);
    EXPECT_EQ(error.nativeCode(), 191) << what;
    EXPECT_EQ(error.message().toStdString(),
              std::string("Some part of your SQL statement is nested too deeply (more than 200 "
                          "levels). Rewrite the query or break it up into smaller queries."))
        << what;
  }
  // The connection still works.
  EXPECT_EQ(scalar(QStringLiteral("select 2")), QVariant(qlonglong(2)));
}

TEST_F(NestingTest, OrdinaryDepthsStillRun) {
  // SQLite's own parser stack ends CASE and '+' nesting long before the engine's limit.
  EXPECT_EQ(scalar(parentheses(80)), QVariant(qlonglong(1)));
  EXPECT_EQ(scalar(cases(15)), QVariant(qlonglong(1)));
  EXPECT_EQ(scalar(plusChain(30)), QVariant(repeated("a", 30)));
  EXPECT_EQ(scalar(ifs(150)), QVariant(qlonglong(1)));
  EXPECT_EQ(scalar(elseIfs(150)), QVariant(qlonglong(1)));
}

// A type name is copied into the SQLite statement; one that holds SQL must be refused, not
// run. Each statement below would change the row of `bystander` if its type were pasted in.
class TypeNameTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    m_connection.executeBatch(QStringLiteral(
        "create table bystander (v varchar(5)) insert into bystander values ('kept')"));
  }
};

TEST_F(TypeNameTest, ATypeNameThatHoldsSqlIsRefusedAndChangesNothing) {
  const char* const statements[] = {
      "create table t1 (a [int) ; update bystander set v = 'lost'; --])",
      "create table t2 (a \"int) ; update bystander set v = 'lost'; --\")",
      "create table t3 (a varchar('1) ; update bystander set v = ''lost''; --'))",
      "create table t4 (a varchar([1) ; update bystander set v = 'lost'; --]))",
      "create table t5 (a varchar(1, [2) ; update bystander set v = 'lost'; --]))",
      "alter table bystander add w [int; update bystander set v = 'lost']",
      "alter table bystander alter column v [varchar(9)) ; update bystander set v = 'lost'; --]",
  };
  for (const char* sql : statements) {
    errorOf(QString::fromLatin1(sql));
    EXPECT_EQ(scalar(QStringLiteral("select v from bystander")), QVariant(QStringLiteral("kept")))
        << sql;
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from sysobjects where type = 'U'")),
              QVariant(qlonglong(1)))
        << sql;
  }
}

TEST_F(TypeNameTest, AConversionToATypeNameThatHoldsSqlIsRefused) {
  // Pasted in, the type would make the statement add 41 to the converted value.
  const char* const statements[] = {
      "select cast(1 as [int') + 41 + tsql_toint(0, 'varchar', 'int])",
      "select convert([int') + 41 + tsql_toint(0, 'varchar', 'int], 1)",
  };
  for (const char* sql : statements) {
    const DbError error = errorOf(QString::fromLatin1(sql));
    EXPECT_TRUE(error.message().startsWith(
        QStringLiteral("unsupported in the embedded engine: conversion to")))
        << sql << ": " << error.message().toStdString();
  }
}

TEST_F(TypeNameTest, BracketedAndPlainTypeNamesStillWork) {
  m_connection.executeBatch(QStringLiteral(
      "create table t ([a] [varchar](4) not null, b [int] identity(5,2), c nvarchar(9), "
      "d decimal(12,4)) insert into t (a, c, d) values ('x', N'長', 1.5)"));
  EXPECT_EQ(scalar(QStringLiteral("select b from t")), QVariant(qlonglong(5)));
  EXPECT_EQ(scalar(QStringLiteral("select cast(' 7' as [int]) + 1")), QVariant(qlonglong(8)));
  EXPECT_EQ(scalar(QStringLiteral("select convert([varchar](3), 'abcdef')")),
            QVariant(QStringLiteral("abc")));
  m_connection.executeBatch(QStringLiteral("alter table t add e [char](2)"));
  m_connection.executeBatch(QStringLiteral("alter table t alter column a varchar(8) null"));
  EXPECT_EQ(scalar(QStringLiteral("select a + '|' + isnull(e, '-') from t")),
            QVariant(QStringLiteral("x|-")));
}

// The error of an unclosed quote says where the quote opened and shows only its first few
// characters: the rest of the batch may hold data or a password.
class UnclosedQuoteTest : public EngineFixture {};

TEST_F(UnclosedQuoteTest, TheErrorNamesThePlaceAndShowsOnlyAFewCharacters) {
  const std::pair<const char*, const char*> cases[] = {
      {"select 1\nselect 'pa55word-of-the-store, 2",
       "Unclosed quotation mark after the character string 'pa55wo...' (line 2, character 8)."},
      {"update t set a = N'secret\nsecond line",
       "Unclosed quotation mark after the character "
       "string 'secret...' (line 1, character 19)."},
      {"select 1\r\n\r\nselect [col umn",
       "Unclosed quotation mark after the character string "
       "'col um...' (line 3, character 8)."},
      {"select \"abc",
       "Unclosed quotation mark after the character string 'abc' (line 1, "
       "character 8)."},
      {"select 'ab\ncd",
       "Unclosed quotation mark after the character string 'ab...' (line 1, "
       "character 8)."},
      {"select 'it''s open",
       "Unclosed quotation mark after the character string 'it''s ...' "
       "(line 1, character 8)."},
  };
  for (const auto& [sql, message] : cases) {
    const DbError error = errorOf(QString::fromUtf8(sql));
    EXPECT_EQ(error.nativeCode(), 105) << sql;
    EXPECT_EQ(error.message().toStdString(), message) << sql;
  }
}

}  // namespace
}  // namespace dt::db::test
