#pragma once

#include "db/Connection.h"
#include "fixtures/PosFixture.h"
#include "logs/InvoiceLog.h"
#include "schema/ProgramTables.h"
#include "state/AppState.h"
#include "support/Recorders.h"
#include "upload/UploadTask.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace dt::upload::test {

// The store's database (the program's tables and the point-of-sale fixture) on the embedded
// engine in a fresh temporary folder, an e-invoice root inside it, and the program state.
// The server's getdate() starts at 2017-02-03 10:00:07 and moves a millisecond per reading,
// so log rows sort in the order they were written. The computer's clock stands at
// m_localNow (2017-02-03 14:05:09) and moves a minute each time the run lets events run
// (after each status text). The program started two days before, on 2017-01-31.
class UploadTest : public ::testing::Test {
 protected:
  static QDateTime serverStart() { return QDateTime(QDate(2017, 2, 3), QTime(10, 0, 7)); }
  static QDateTime programStart() { return QDateTime(QDate(2017, 1, 31), QTime(8, 30, 0)); }
  static QString startDay() { return QStringLiteral("20170131"); }
  static QString task() { return QStringLiteral("INVUPLOAD"); }

  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_app.settings.stno = QStringLiteral("001");
    m_app.settings.eInvPath = m_dir.filePath(QStringLiteral("einv"));
    ASSERT_TRUE(QDir().mkpath(m_app.settings.eInvPath));
    m_app.serverStartTime = programStart();
    m_app.localClock = [this] { return m_localNow; };
    m_app.eventPump = [this] { m_localNow = m_localNow.addSecs(60); };
    m_app.local.setSettings(
        fixtures::embeddedSettings(m_dir.filePath(QStringLiteral("pos.db")),
                                   [this] { return serverStart().addMSecs(++m_serverTicks); }));
    m_app.local.open();
    schema::createOrUpgradeTables(m_app.local);
    m_fx.createTables();
  }

  // Points the configuration at a server (any with host/port/user/password).
  template <class Server>
  void useServer(const Server& server) {
    m_app.settings.eFTPIP = server.host();
    m_app.settings.eFTPPort = server.port();
    m_app.settings.eFTPACC = server.user();
    m_app.settings.eFTPPWD = server.password();
  }

  void run() { m_upload.run(m_app, task()); }

  QString typeDir(const QString& type, const QString& sub) const {
    return QDir(m_app.settings.eInvPath).filePath(type + QLatin1Char('/') + sub);
  }
  // The type's SRC and BAK directories, as the exports lay them out.
  void makeTypeDirs(const QString& type) {
    ASSERT_TRUE(QDir().mkpath(typeDir(type, QStringLiteral("SRC"))));
    ASSERT_TRUE(QDir().mkpath(typeDir(type, QStringLiteral("BAK"))));
  }
  static QString fileName(const QString& invno) {
    return QStringLiteral("12345678_") + invno + QStringLiteral("_20170203140509.xml");
  }
  void writeFile(const QString& type, const QString& name, const QByteArray& bytes) {
    makeTypeDirs(type);
    QFile f(QDir(typeDir(type, QStringLiteral("SRC"))).filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // A waiting message file of `invno` and, when `written`, the export's written-row of it.
  QString addWaiting(const QString& type, const QString& invno, bool written = true,
                     const QByteArray& bytes = "<Invoice>\n  <No/>\n</Invoice>\n") {
    const QString name = fileName(invno);
    writeFile(type, name, bytes);
    if (written) {
      logs::insertInvoiceLogRow(m_app, {.store = QStringLiteral("001"),
                                        .saleNumber = QStringLiteral("SA0001"),
                                        .invoiceNumber = invno,
                                        .messageType = type,
                                        .fileName = name,
                                        .status = logs::InvoiceLogStatus::Done,
                                        .remark = QStringLiteral("產檔成功")});
    }
    return name;
  }

  QStringList waiting(const QString& type) const {
    return QDir(typeDir(type, QStringLiteral("SRC"))).entryList(QDir::Files, QDir::Name);
  }
  QStringList archived(const QString& type, const QString& day = startDay()) const {
    return QDir(typeDir(type, QStringLiteral("BAK/") + day)).entryList(QDir::Files, QDir::Name);
  }
  QStringList bakEntries(const QString& type) const {
    return QDir(typeDir(type, QStringLiteral("BAK")))
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
  }

  db::Rowset rows(const QString& sql) {
    db::Rowset r = m_app.local.query(sql);
    r.first();
    return r;
  }
  QStringList joinedRows(const QString& sql, const QStringList& columns) {
    QStringList out;
    for (db::Rowset r = rows(sql); !r.eof(); r.next()) {
      QStringList parts;
      for (const QString& c : columns) parts << r.text(c);
      out << parts.join(QLatin1Char('|'));
    }
    return out;
  }
  // The upload's invoice-log rows (written-rows left out) as "salno|invno|ssts|filnm|sts2|
  // remak", in insertion order; each under the running store number.
  QStringList uploadLog() {
    return joinedRows(QStringLiteral("select * from s_invuplog where remak<>'產檔成功' and "
                                     "stno='001' order by entdt"),
                      {"salno", "invno", "ssts", "filnm", "sts2", "remak"});
  }
  // Document-log rows as "stno|sheet|dir|remark".
  QStringList documentLog() {
    return joinedRows(QStringLiteral("select * from s_dtlog3 order by entdt"),
                      {"stno", "sheet", "dir", "remark"});
  }
  // The task's status rows as "itmdsc|qty|usrid".
  QStringList statusRows() {
    return joinedRows(QStringLiteral("select * from s_dtlog where item='INVUPLOAD'"),
                      {"stno", "itmdsc", "qty", "usrid"});
  }
  QDateTime statusTime(const QString& column) {
    return rows(QStringLiteral("select * from s_dtlog where item='INVUPLOAD'"))
        .value(column)
        .toDateTime();
  }
  // A status row as an earlier run left it.
  void addStatusRow(const QDateTime& trndt, int qty) {
    m_app.local.execute(
        QStringLiteral("insert into s_dtlog (stno,item,itmdsc,trndt,enddt,qty,usrid,entdt) "
                       "values ('001','INVUPLOAD','電子發票上傳',?,?,?,'app',getdate())"),
        {trndt, trndt.addSecs(30), qty});
  }

  QTemporaryDir m_dir;
  dt::test::OperatorRecorder m_op;
  dt::test::StatusRecorder m_status;
  state::AppState m_app{m_op, m_status};
  fixtures::PosFixture m_fx{m_app.local};
  InvoiceUpload m_upload;
  QDateTime m_localNow = QDateTime(QDate(2017, 2, 3), QTime(14, 5, 9));
  int m_serverTicks = 0;
};

}  // namespace dt::upload::test
