#include "db/DbError.h"
#include "logs/DocumentLog.h"
#include "logs/StartLog.h"
#include "state/AppState.h"
#include "support/FakeServer.h"
#include "support/Recorders.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace dt::logs {
namespace {

using dt::test::FakeBackend;
using dt::test::FakeServer;

const QString kGetDate = QStringLiteral("select getdate() as systime ");
const QString kStartRows = QStringLiteral("select * from s_dtStart where 1=0 ");
const QDateTime kServerTime(QDate(2017, 2, 3), QTime(10, 0, 7, 457));

class ActivityLog : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_app.configPath = m_dir.filePath(QStringLiteral("dt.ini"));
    QFile ini(m_app.configPath);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[DT]\r\nSTNO=001\r\n");
    ini.close();
    m_app.settings.stno = QStringLiteral("001");
    m_app.settings.macid = QStringLiteral("01");

    db::ResultSet now;
    now.columns = {QStringLiteral("systime")};
    now.rows.push_back({kServerTime});
    m_server->answers[kGetDate] = now;
    db::ResultSet none;
    none.columns = {QStringLiteral("serial"), QStringLiteral("stno"),   QStringLiteral("macid"),
                    QStringLiteral("ip"),     QStringLiteral("remark"), QStringLiteral("entdt")};
    m_server->answers[kStartRows] = none;
    db::TableInfo table;
    table.name = QStringLiteral("s_dtStart");
    table.columns = {{QStringLiteral("serial"), true, true},
                     {QStringLiteral("stno"), false, true},
                     {QStringLiteral("macid")},
                     {QStringLiteral("ip")},
                     {QStringLiteral("remark")},
                     {QStringLiteral("entdt")}};
    m_server->tables[QStringLiteral("s_dtstart")] = table;
    m_app.local.open(std::make_unique<FakeBackend>(m_server));

    m_platform.localAddresses = [this] { return m_addresses; };
    m_platform.setComputerClock = [this](const QDateTime& t) { m_clockSetTo << t; };
  }

  // The inserts that reached the server (the start row is the only insert of writeStartLog).
  std::vector<FakeServer::Sent> inserts() const {
    std::vector<FakeServer::Sent> out;
    for (const auto& s : m_server->sent) {
      if (s.sql.startsWith(QLatin1String("insert"), Qt::CaseInsensitive)) out.push_back(s);
    }
    return out;
  }

  // The value given to `column` by a posted insert.
  static QVariant insertedValue(const FakeServer::Sent& insert, const QString& column) {
    const QString list = insert.sql.section(QLatin1Char('('), 1, 1).section(QLatin1Char(')'), 0, 0);
    const QStringList names = list.split(QLatin1Char(','));
    for (int i = 0; i < names.size(); ++i) {
      QString n = names.at(i);
      n.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
      if (n.compare(column, Qt::CaseInsensitive) == 0) return insert.params.value(i);
    }
    return QStringLiteral("<not inserted>");
  }

  QTemporaryDir m_dir;
  dt::test::OperatorRecorder m_op;
  dt::test::StatusRecorder m_status;
  state::AppState m_app{m_op, m_status};
  std::shared_ptr<FakeServer> m_server = std::make_shared<FakeServer>();
  StartLogPlatform m_platform;
  QStringList m_addresses = {QStringLiteral("192.168.1.20"), QStringLiteral("10.0.0.5")};
  QList<QDateTime> m_clockSetTo;
};

TEST_F(ActivityLog, DocumentLogSendsOneInsertWithServerTimesAndQuotedValues) {
  writeDocumentLog(m_app, QStringLiteral("Error"), DocumentEvent::Error,
                   QStringLiteral("FTP連線失敗"));
  writeDocumentLog(m_app, QStringLiteral("SA'01"), DocumentEvent::DocumentSent, QString());
  ASSERT_EQ(m_server->sent.size(), 2u);
  EXPECT_EQ(m_server->sent[0].sql,
            QStringLiteral("insert into s_dtlog3 (stno,sheet,dir,trndt,remark,usrid,entdt) values "
                           "('001','Error','9',getdate(),'FTP連線失敗','app',getdate())"));
  // The apostrophe is doubled, so the value stays data; an empty remark is an empty text.
  EXPECT_EQ(m_server->sent[1].sql,
            QStringLiteral("insert into s_dtlog3 (stno,sheet,dir,trndt,remark,usrid,entdt) values "
                           "('001','SA''01','1',getdate(),'','app',getdate())"));
}

TEST_F(ActivityLog, DocumentLogRaisesARefusedInsert) {
  m_server->refuseContaining = QStringLiteral("s_dtlog3");
  EXPECT_THROW(writeDocumentLog(m_app, QStringLiteral("Error"), DocumentEvent::Error, QString()),
               db::DbError);
  m_app.local.close();
  EXPECT_THROW(writeDocumentLog(m_app, QStringLiteral("Error"), DocumentEvent::Error, QString()),
               db::DbError);
}

TEST_F(ActivityLog, StartRowCarriesStoreMachineFirstAddressRemarkAndServerTime) {
  writeStartLog(m_app, QString(), m_platform);
  EXPECT_EQ(m_server->sent.front().sql, kGetDate);
  EXPECT_EQ(m_clockSetTo, QList<QDateTime>{kServerTime});
  EXPECT_EQ(m_app.serverStartTime, kServerTime);
  const auto rows = inserts();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(insertedValue(rows[0], QStringLiteral("stno")).toString(), QStringLiteral("001"));
  EXPECT_EQ(insertedValue(rows[0], QStringLiteral("macid")).toString(), QStringLiteral("01"));
  EXPECT_EQ(insertedValue(rows[0], QStringLiteral("ip")).toString(),
            QStringLiteral("192.168.1.20"));
  EXPECT_EQ(insertedValue(rows[0], QStringLiteral("remark")).toString(),
            QStringLiteral("DT-170203 "));
  EXPECT_EQ(insertedValue(rows[0], QStringLiteral("entdt")).toDateTime(), kServerTime);
  EXPECT_EQ(insertedValue(rows[0], QStringLiteral("serial")).toString(),
            QStringLiteral("<not inserted>"));
}

TEST_F(ActivityLog, TwoFirstTimeSavesWriteTwoRows) {
  writeStartLog(m_app, QStringLiteral("首次設參數"), m_platform);
  writeStartLog(m_app, QStringLiteral("首次設參數"), m_platform);
  const auto rows = inserts();
  ASSERT_EQ(rows.size(), 2u);
  for (const auto& r : rows) {
    EXPECT_EQ(insertedValue(r, QStringLiteral("remark")).toString(),
              QStringLiteral("DT-170203 首次設參數"));
  }
}

TEST_F(ActivityLog, NoConfigurationFileMeansNothingAtAll) {
  QFile::remove(m_app.configPath);
  writeStartLog(m_app, QString(), m_platform);
  EXPECT_TRUE(m_server->sent.empty());
  EXPECT_TRUE(m_clockSetTo.isEmpty());
  EXPECT_FALSE(m_app.serverStartTime.isValid());
}

TEST_F(ActivityLog, ClosedConnectionMeansNothingAndNoMessage) {
  m_app.local.close();
  writeStartLog(m_app, QString(), m_platform);
  EXPECT_TRUE(m_server->sent.empty());
  EXPECT_TRUE(m_clockSetTo.isEmpty());
  EXPECT_TRUE(m_op.messages.empty());
}

TEST_F(ActivityLog, EmptyAddressListSetsClockAndStartTimeButWritesNoRow) {
  m_addresses.clear();
  EXPECT_NO_THROW(writeStartLog(m_app, QString(), m_platform));
  EXPECT_EQ(m_clockSetTo, QList<QDateTime>{kServerTime});
  EXPECT_EQ(m_app.serverStartTime, kServerTime);
  EXPECT_TRUE(inserts().empty());
  EXPECT_TRUE(m_op.messages.empty());
}

TEST_F(ActivityLog, RefusedStartRowIsSwallowedAfterTheClockWasSet) {
  m_server->refuseContaining = QStringLiteral("insert");
  EXPECT_NO_THROW(writeStartLog(m_app, QString(), m_platform));
  EXPECT_EQ(m_app.serverStartTime, kServerTime);
  EXPECT_EQ(inserts().size(), 1u);
  EXPECT_TRUE(m_op.messages.empty());
}

TEST_F(ActivityLog, FailingServerTimeLeavesClockAndStartTimeAlone) {
  m_server->refuseContaining = QStringLiteral("getdate");
  EXPECT_NO_THROW(writeStartLog(m_app, QString(), m_platform));
  EXPECT_TRUE(m_clockSetTo.isEmpty());
  EXPECT_FALSE(m_app.serverStartTime.isValid());
  EXPECT_TRUE(inserts().empty());
}

TEST_F(ActivityLog, ClockSwitchOffLeavesTheClockButStillLogs) {
  m_app.settings.setClock = false;
  writeStartLog(m_app, QString(), m_platform);
  EXPECT_TRUE(m_clockSetTo.isEmpty());
  EXPECT_EQ(m_app.serverStartTime, kServerTime);
  EXPECT_EQ(inserts().size(), 1u);
}

}  // namespace
}  // namespace dt::logs
