#include "logs/DocumentLog.h"
#include "logs/InvoiceLog.h"
#include "logs/StartLog.h"
#include "state/AppState.h"
#include "support/Recorders.h"
#include "support/StatementTable.h"

// The statements of the server clock, the schedule, the program's logs, the log viewer
// and the login, run as the program sends them, on the point-of-sale fixture.
namespace dt::logs {
namespace {

using dt::test::StatementTable;

TEST_F(StatementTable, ServerClockAndWeekday) {
  EXPECT_EQ(scalar(QStringLiteral("select GetDate() as CurTime ")).toDateTime(), serverNow());
  db::Rowset now = query(QStringLiteral("select getdate() as systime "));
  EXPECT_EQ(now.columnNames(), QStringList{QStringLiteral("systime")});
  // 2017-02-03 is a Friday: Sunday 0 ... Saturday 6.
  db::Rowset week = query(QStringLiteral("select datepart(weekday,getdate())- 1 as Week "));
  EXPECT_EQ(week.columnNames(), QStringList{QStringLiteral("Week")});
  EXPECT_EQ(week.isEmpty() ? -1 : week.value(0).toInt(), 5);
}

const QString kSchedule = QStringLiteral(
    "select * from m_sysauto2 where  ((ISNUMERIC(act)=0 and act='*') or ( ISNUMERIC(act)=1 and "
    "cast(act as int)>=1 and cast(act as int)<=12) )  and macid='01' and stno='001'");

TEST_F(StatementTable, ScheduleReadsStarAndOneToTwelveOfThisMachineOnly) {
  addSchedule(QStringLiteral("INVC0401"), 1, QStringLiteral("*"));
  addSchedule(QStringLiteral("INVUPLOAD"), 2, QStringLiteral("3"));
  addSchedule(QStringLiteral("INVC0501"), 3, QStringLiteral("0"));
  addSchedule(QStringLiteral("INVC0701"), 4, QStringLiteral("13"));
  addSchedule(QStringLiteral("INVD0401"), 5, QString());
  addSchedule(QStringLiteral("INVD0501"), 6, QStringLiteral("abc"));
  addSchedule(QStringLiteral("INVC0401"), 7, QStringLiteral("*"), QStringLiteral("02"));
  db::Rowset rows = query(kSchedule);
  QStringList codes;
  for (rows.first(); !rows.eof(); rows.next()) codes << rows.text(QStringLiteral("prgnm"));
  codes.sort();
  ASSERT_EQ(codes.size(), 2);
  EXPECT_EQ(codes[0].trimmed(), QStringLiteral("INVC0401"));
  EXPECT_EQ(codes[1].trimmed(), QStringLiteral("INVUPLOAD"));
  // prgnm is char(30): the server pads it with blanks.
  EXPECT_EQ(codes[0].size(), 30) << "[" << codes[0].toStdString() << "]";
}

TEST_F(StatementTable, ScheduleFailsOnANumberThatIsNoWholeNumber) {
  addSchedule(QStringLiteral("INVC0401"), 1, QStringLiteral("*"));
  addSchedule(QStringLiteral("INVUPLOAD"), 2, QStringLiteral("1.5"));
  EXPECT_FALSE(errorOf(kSchedule).isEmpty());
}

TEST_F(StatementTable, LivenessRowsAreNumberedAndTooLongCodeIsRefused) {
  const QString live = QStringLiteral(
      "insert into s_dtLive (stno,chkdt,prgnm,usrid,entdt)  values "
      "('001',getdate(),'%1','app',getdate())");
  EXPECT_EQ(exec(live.arg(QStringLiteral("INVC0401"))), 1);
  EXPECT_EQ(exec(live.arg(QStringLiteral("INVUPLOAD"))), 1);
  db::Rowset rows = query(QStringLiteral("select * from s_dtLive order by serial"));
  ASSERT_EQ(rows.rowCount(), 2);
  EXPECT_EQ(rows.value(QStringLiteral("serial")).toInt(), 1);
  EXPECT_EQ(rows.value(QStringLiteral("chkdt")).toDateTime(), serverNow());
  EXPECT_EQ(rows.value(QStringLiteral("entdt")).toDateTime(), serverNow());
  EXPECT_EQ(rows.text(QStringLiteral("usrid")), QStringLiteral("app"));
  rows.next();
  EXPECT_EQ(rows.value(QStringLiteral("serial")).toInt(), 2);
  EXPECT_FALSE(errorOf(live.arg(QStringLiteral("DATA1500XYZ"))).isEmpty());
  EXPECT_EQ(scalar(QStringLiteral("select count(*) from s_dtLive")).toInt(), 2);
}

TEST_F(StatementTable, DocumentLogRowAndItsColumnLimits) {
  ASSERT_NO_THROW(writeDocumentLog(m_db, QStringLiteral("001"), QStringLiteral("Error"),
                                   DocumentEvent::Error, QStringLiteral("FTP連線失敗")));
  ASSERT_NO_THROW(writeDocumentLog(m_db, QStringLiteral("001"), QStringLiteral("O'Neil"),
                                   DocumentEvent::DocumentSent, QString()));
  db::Rowset rows = query(QStringLiteral("select * from s_dtlog3 order by serial"));
  ASSERT_EQ(rows.rowCount(), 2);
  EXPECT_EQ(rows.text(QStringLiteral("stno")), QStringLiteral("001"));
  EXPECT_EQ(rows.text(QStringLiteral("sheet")), QStringLiteral("Error"));
  EXPECT_EQ(rows.text(QStringLiteral("dir")), QStringLiteral("9"));
  EXPECT_EQ(rows.text(QStringLiteral("remark")), QStringLiteral("FTP連線失敗"));
  EXPECT_EQ(rows.text(QStringLiteral("usrid")), QStringLiteral("app"));
  EXPECT_EQ(rows.value(QStringLiteral("trndt")).toDateTime(), serverNow());
  EXPECT_EQ(rows.value(QStringLiteral("entdt")).toDateTime(), serverNow());
  rows.next();
  EXPECT_EQ(rows.text(QStringLiteral("sheet")), QStringLiteral("O'Neil"));
  EXPECT_FALSE(rows.isNull(QStringLiteral("remark")));
  EXPECT_EQ(rows.text(QStringLiteral("remark")), QString());
  // sheet holds 20 and remark 60 characters (Chinese ones count one each).
  EXPECT_NO_THROW(writeDocumentLog(m_db, QStringLiteral("001"), QString(20, QChar(0x767C)),
                                   DocumentEvent::Error, QString(60, QChar(0x932F))));
  EXPECT_THROW(writeDocumentLog(m_db, QStringLiteral("001"), QString(21, QLatin1Char('S')),
                                DocumentEvent::Error, QString()),
               db::DbError);
  EXPECT_THROW(writeDocumentLog(m_db, QStringLiteral("001"), QStringLiteral("Error"),
                                DocumentEvent::Error, QString(61, QLatin1Char('r'))),
               db::DbError);
}

// The codes other programs read back: dir of the document log, sts2 of the invoice log.
TEST_F(StatementTable, EventsAndStatusesAreStoredAsTheirCodes) {
  const std::pair<DocumentEvent, const char*> events[] = {{DocumentEvent::DocumentSent, "1"},
                                                          {DocumentEvent::InvoiceLogFailed, "7"},
                                                          {DocumentEvent::UploadProblem, "8"},
                                                          {DocumentEvent::Error, "9"}};
  for (const auto& [event, code] : events) {
    writeDocumentLog(m_db, QStringLiteral("001"), QString::fromLatin1(code), event, QString());
    EXPECT_EQ(scalar(QStringLiteral("select dir from s_dtlog3 where sheet='%1'")
                         .arg(QString::fromLatin1(code)))
                  .toString(),
              QString::fromLatin1(code));
  }
  const std::pair<InvoiceLogStatus, const char*> statuses[] = {{InvoiceLogStatus::Done, "1"},
                                                               {InvoiceLogStatus::Refused, "2"},
                                                               {InvoiceLogStatus::Failed, "3"}};
  for (const auto& [status, code] : statuses) {
    const QString invno = QStringLiteral("AB0000000") + QString::fromLatin1(code);
    exec(invoiceLogInsert(
        {.store = QStringLiteral("001"), .invoiceNumber = invno, .status = status}));
    EXPECT_EQ(scalar(QStringLiteral("select sts2 from s_invuplog where invno='%1'").arg(invno))
                  .toString(),
              QString::fromLatin1(code));
  }
}

TEST_F(StatementTable, StartLogRowsOfAStartAndAFirstTimeSave) {
  dt::test::OperatorRecorder op;
  dt::test::StatusRecorder status;
  state::AppState app(op, status);
  app.configPath = m_dir.filePath(QStringLiteral("dt.ini"));
  QFile ini(app.configPath);
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  ini.close();
  app.settings.stno = QStringLiteral("001");
  app.settings.macid = QStringLiteral("01");
  app.local.setSettings(m_db.settings());
  app.local.open();
  StartLogPlatform platform;
  platform.localAddresses = [] { return QStringList{QStringLiteral("192.168.1.20")}; };
  writeStartLog(app, QString(), platform);
  writeStartLog(app, QStringLiteral("首次設參數"), platform);
  EXPECT_EQ(app.serverStartTime, serverNow());
  db::Rowset rows = query(QStringLiteral("select * from s_dtStart order by serial"));
  ASSERT_EQ(rows.rowCount(), 2);
  EXPECT_EQ(rows.value(QStringLiteral("serial")).toInt(), 1);
  EXPECT_EQ(rows.text(QStringLiteral("stno")), QStringLiteral("001"));
  EXPECT_EQ(rows.text(QStringLiteral("macid")), QStringLiteral("01"));
  EXPECT_EQ(rows.text(QStringLiteral("ip")), QStringLiteral("192.168.1.20"));
  EXPECT_EQ(rows.text(QStringLiteral("remark")), QStringLiteral("DT-170203 "));
  EXPECT_EQ(rows.value(QStringLiteral("entdt")).toDateTime(), serverNow());
  rows.next();
  // 首次設參數 fills varchar(20) exactly where each Chinese character takes two bytes.
  EXPECT_EQ(rows.text(QStringLiteral("remark")), QStringLiteral("DT-170203 首次設參數"));
}

const QString kInvUpLog = QStringLiteral(
    "  declare @seq int  select @seq=isnull(max(serial),0)+1 from s_invuplog where stno='%1' and "
    "invno='%2' if @seq is null or @seq < 1 set @seq=1  insert into s_invuplog ( stno, serial, "
    "invno, salno, ssts, filnm, sts2, remak, usrid, entdt) values ('%1',@seq ,'%2','%3','%4','%5',"
    "'%6','%7','DT',getdate())");

QString invUpLog(const QString& stno, const QString& invno, const QString& salno,
                 const QString& ssts, const QString& fnm, const QString& sts2, const QString& rmk) {
  return kInvUpLog.arg(stno, invno, salno, ssts, fnm, sts2, rmk);
}

TEST_F(StatementTable, InvoiceLogNumbersPerStoreAndInvoice) {
  const QString file = QStringLiteral("12345678_AB12345678_0203100007.xml");
  EXPECT_EQ(exec(invUpLog("001", "AB12345678", "SA0001", "C0401", file, "1", "產檔成功")), 1);
  exec(invUpLog("002", "AB12345678", "Verify", "C0401", "", "2", "驗證失敗"));
  exec(invUpLog("001", "AB12345678", "upload", "C0401", file, "1", "上傳成功"));
  exec(invUpLog("001", "AB12345679", "Verify", "C0501", "", "2", "驗證失敗"));
  db::Rowset rows =
      query(QStringLiteral("select stno,serial,invno,salno,filnm,usrid,entdt from "
                           "s_invuplog order by stno,invno,serial"));
  ASSERT_EQ(rows.rowCount(), 4);
  const int expectedSerials[] = {1, 2, 1, 1};
  for (int i = 0; i < 4; ++i, rows.next()) {
    EXPECT_EQ(rows.value(QStringLiteral("serial")).toInt(), expectedSerials[i]) << i;
    EXPECT_EQ(rows.text(QStringLiteral("usrid")), QStringLiteral("DT"));
    EXPECT_EQ(rows.value(QStringLiteral("entdt")).toDateTime(), serverNow());
  }
  const QString check = QStringLiteral(
      "select upcnt=count(*) from s_invuplog where invno='%1' and ssts='%2' and filnm='%3' and "
      "sts2='1'");
  db::Rowset found = query(check.arg(QStringLiteral("AB12345678"), QStringLiteral("C0401"), file));
  EXPECT_EQ(found.columnNames(), QStringList{QStringLiteral("upcnt")});
  EXPECT_EQ(found.isEmpty() ? -1 : found.value(0).toInt(), 2);
  EXPECT_EQ(
      scalar(check.arg(QStringLiteral("AB12345679"), QStringLiteral("C0501"), QString())).toInt(),
      0);
}

TEST_F(StatementTable, InvoiceLogRefusesLongFileNameAndDuplicateKey) {
  EXPECT_FALSE(errorOf(invUpLog("001", "AB12345678", "upload", "C0401",
                                QString(101, QLatin1Char('f')), "1", "上傳成功"))
                   .isEmpty());
  EXPECT_EQ(exec(invUpLog("001", "AB12345678", "upload", "C0401", QString(100, QLatin1Char('f')),
                          "1", "上傳成功")),
            1);
  const QString duplicate = QStringLiteral(
      "insert into s_invuplog ( stno, serial, invno, salno, ssts, filnm, sts2, remak, usrid, "
      "entdt) values ('001',1 ,'AB12345678','upload','C0401','','1','','DT',getdate())");
  EXPECT_FALSE(errorOf(duplicate).isEmpty());
  EXPECT_EQ(scalar(QStringLiteral("select count(*) from s_invuplog")).toInt(), 1);
}

TEST_F(StatementTable, LogViewerPages) {
  const QString status = QStringLiteral(
      "insert into s_dtlog (stno,item,itmdsc,trndt,usrid,entdt) values "
      "('001','%1','x',getdate(),'app',getdate())");
  for (const char* item : {"R01", "INVUPLOAD", "ABCDEF ", "ABCDEFG"}) {
    exec(status.arg(QString::fromLatin1(item)));
  }
  db::Rowset page1 =
      query(QStringLiteral("select * from s_dtlog  where  len(item) >= 7 order by item"));
  ASSERT_EQ(page1.rowCount(), 2);
  EXPECT_EQ(page1.text(QStringLiteral("item")), QStringLiteral("ABCDEFG"));

  m_db.beginTransaction();
  for (int i = 0; i < 600; ++i) {
    exec(QStringLiteral(
        "insert into s_dtlog2 (stno,item,trndt) values ('001','INVC0401',getdate())"));
  }
  m_db.commit();
  db::Rowset page2 = query(QStringLiteral("select top 500 * from s_dtlog2 order by serial desc "));
  EXPECT_EQ(page2.rowCount(), 500);
  EXPECT_EQ(page2.isEmpty() ? -1 : page2.value(QStringLiteral("serial")).toInt(), 600);

  const QString log = QStringLiteral(
      "insert into s_invuplog (stno,serial,invno,entdt) values ('001',%1,'%2','%3')");
  exec(log.arg(QStringLiteral("1"), QStringLiteral("B"), QStringLiteral("2017-01-03 00:00:00")));
  exec(log.arg(QStringLiteral("2"), QStringLiteral("A"), QStringLiteral("2017-01-02 23:59:59")));
  exec(log.arg(QStringLiteral("3"), QStringLiteral("A"), QStringLiteral("2017-02-03 09:00:00")));
  db::Rowset page3 = query(QStringLiteral(
      "select * from s_invuplog where entdt>=DATEADD(M,-1,CONVERT(VARCHAR(10),GETDATE(),111)) "
      "order by invno,serial "));
  ASSERT_EQ(page3.rowCount(), 2);
  EXPECT_EQ(page3.value(QStringLiteral("serial")).toInt(), 3);
  page3.next();
  EXPECT_EQ(page3.value(QStringLiteral("serial")).toInt(), 1);
}

TEST_F(StatementTable, LoginOfTheHighestLevelOnlyAndItsLogRow) {
  m_fx.addBasics();
  const QString login = QStringLiteral(
      " select suser from m_sysusr where suser = '%1' and spasd = '%2' and ssecu = '1'");
  EXPECT_EQ(query(login.arg(QStringLiteral("admin"), QStringLiteral("1234"))).rowCount(), 1);
  EXPECT_EQ(query(login.arg(QStringLiteral("admin"), QStringLiteral("9999"))).rowCount(), 0);
  EXPECT_EQ(query(login.arg(QStringLiteral("clerk"), QStringLiteral("5678"))).rowCount(), 0);
  EXPECT_EQ(exec(QStringLiteral(" insert into T_Login(suser,dt,stno,prgnm,usrid,entdt) values "
                                "('admin',getdate(),'001','INVC0701','admin',getdate())")),
            1);
  db::Rowset row = query(QStringLiteral("select * from T_Login"));
  ASSERT_EQ(row.rowCount(), 1);
  EXPECT_EQ(row.value(QStringLiteral("dt")).toDateTime(), serverNow());
  EXPECT_EQ(row.text(QStringLiteral("prgnm")), QStringLiteral("INVC0701"));
}

TEST_F(StatementTable, StatementOnAMissingTableFails) {
  EXPECT_FALSE(errorOf(QStringLiteral("select * from p_nosuch where stno='001'")).isEmpty());
}

}  // namespace
}  // namespace dt::logs
