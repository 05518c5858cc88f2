#include "EngineFixture.h"

namespace dt::db::test {
namespace {

class CoreTest : public EngineFixture {};

TEST_F(CoreTest, OpensANewFileAndRunsTheDocumentLogInsert) {
  m_connection.execute(QStringLiteral(
      " CREATE TABLE s_dtlog3  ( [serial] [int] IDENTITY(1,1) , stno varchar(10) ,  sheet "
      "nvarchar(20) ,  trndt Datetime, dir nvarchar(1) ,  remark nvarchar(60) ,  usrid "
      "varchar(16), entdt Datetime,    CONSTRAINT PK_s_dtlog3 PRIMARY KEY "
      "(serial,stno,sheet,trndt))"));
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
