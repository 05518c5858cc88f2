#include "EngineFixture.h"
#include "schema/SchemaSteps.h"

namespace dt::db::test {
namespace {

class CoreTest : public EngineFixture {};

TEST_F(CoreTest, OpensANewFileAndRunsTheDocumentLogInsert) {
  m_connection.execute(schema::statementOf(schema::Step::DtLog3));
  const long long changed = m_connection.execute(
      QStringLiteral("insert into s_dtlog3 (stno,sheet,dir,trndt,remark,usrid,entdt) values "
                     "('001','Error','9',getdate(),'FTP連線失敗','app',getdate())"));
  EXPECT_EQ(changed, 1);
  Rowset rows = m_connection.query(QStringLiteral("select * from s_dtlog3"));
  ASSERT_EQ(rows.rowCount(), 1);
  EXPECT_EQ(rows.value(QStringLiteral("serial")), QVariant(qlonglong(1)));
  EXPECT_EQ(rows.value(QStringLiteral("stno")), QVariant(QStringLiteral("001")));
  EXPECT_EQ(rows.value(QStringLiteral("remark")), QVariant(QStringLiteral("FTP連線失敗")));
  EXPECT_EQ(rows.value(QStringLiteral("trndt")).toDateTime(), m_now);
  EXPECT_EQ(rows.value(QStringLiteral("entdt")).typeId(), QMetaType::QDateTime);
}

}  // namespace
}  // namespace dt::db::test
