#include "EngineFixture.h"

// Typing mistakes in a statement fail as SQL Server fails them: error 102 naming the word
// where the text goes wrong, as it was written. A string literal there is shown by its
// first few characters only, since it may hold data.
namespace dt::db::test {
namespace {

class SyntaxErrorTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    m_connection.execute(QStringLiteral(
        "CREATE TABLE m_sched (macid varchar(6) NOT NULL, seq int NOT NULL, note varchar(4))"));
  }
};

TEST_F(SyntaxErrorTest, ATypoIsAnIncorrectSyntaxNearTheWord) {
  const struct {
    const char* sql;
    const char* near;
  } cases[] = {
      {"selct * from m_sched", "selct"},
      {"SELCT * FROM m_sched", "SELCT"},
      {"select * form m_sched", "form"},
      {"select * from", "from"},
      {"select * from m_sched where", "where"},
      {"select * from m_sched order by", "by"},
      {"insrt into m_sched values ('a', 1, 'b')", "insrt"},
      {"insert into m_sched (macid, seq) valuse ('a', 1)", "valuse"},
      {"insert into m_sched", "m_sched"},
      {"updat m_sched set seq = 1", "updat"},
      {"update m_sched st seq = 1", "st"},
      {"update m_sched", "m_sched"},
      {"delete form m_sched", "m_sched"},
      {"delete from", "from"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    const DbError error = errorOf(QString::fromUtf8(c.sql));
    EXPECT_EQ(error.message().toStdString(),
              QStringLiteral("Incorrect syntax near '%1'.").arg(c.near).toStdString());
    EXPECT_EQ(error.nativeCode(), 102);
  }
}

TEST_F(SyntaxErrorTest, AStringLiteralWhereTheTextGoesWrongIsCutToItsFirstCharacters) {
  const char* statements[] = {
      "'card 4000123412341234' select 1",
      "delete from 'card 4000123412341234'",
      "update 'card 4000123412341234' set seq = 1",
  };
  for (const char* sql : statements) {
    SCOPED_TRACE(sql);
    const DbError error = errorOf(QString::fromUtf8(sql));
    EXPECT_EQ(error.message().toStdString(), "Incorrect syntax near 'card 4...'.");
    EXPECT_EQ(error.nativeCode(), 102);
  }
}

TEST_F(SyntaxErrorTest, KnownStatementsOutsideTheEngineAreStillCalledUnsupported) {
  for (const char* sql : {"truncate table m_sched", "exec sp_who", "merge m_sched using x"}) {
    SCOPED_TRACE(sql);
    EXPECT_TRUE(errorOf(QString::fromUtf8(sql))
                    .message()
                    .startsWith(QStringLiteral("unsupported in the embedded engine: ")));
  }
}

}  // namespace
}  // namespace dt::db::test
