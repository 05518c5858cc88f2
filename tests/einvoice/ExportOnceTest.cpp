#include "einvoice/DiskSyncRecorder.h"
#include "einvoice/ExportFixture.h"
#include "einvoice/MessageExports.h"
#include "logs/InvoiceLog.h"

#include <QFileInfo>
#include <algorithm>
#include <utility>

// Every due record goes out exactly once and stays out: the mark finds the record by its keys
// exactly as they were read, a mark that finds no record takes its file back, one record that
// cannot be written does not stop the others, a file is on the disk before its mark commits,
// and a file that a crash left without its written-row is cleaned away by the next run.
namespace dt::einvoice::test {
namespace {

class ExportOnce : public ExportTest {
 protected:
  // A slip with one line and its invoice, the keys exactly as given.
  void addInvoiceOf(const QString& stno, const QString& salno, const QString& invno,
                    const QVariant& invstno = QStringLiteral("001")) {
    m_fx.addSale({.stno = stno, .salno = salno});
    m_fx.addSaleLine({.stno = stno, .salno = salno});
    m_fx.addInvoice({.stno = stno, .salno = salno, .invno = invno, .invstno = invstno});
  }
  int dueInvoices() {
    return count(QStringLiteral("select count(*) from P_INVDTL where crtXml is null"));
  }
  static QString fileOf(const QString& invno, const QString& stamp = QStringLiteral("0203140509")) {
    return QStringLiteral("12345675_%1_%2.xml").arg(invno, stamp);
  }
  static QString writtenRow(const QString& salno, const QString& invno, const QString& file) {
    return QStringLiteral("001|%1|%2|C0401|%3|1|產檔成功").arg(salno, invno, file);
  }
  QString srcPath(const QString& type, const QString& name = {}) {
    return QDir(m_app.settings.eInvPath).filePath(type + QStringLiteral("/SRC/") + name);
  }
  void putFile(const QString& type, const QString& name) {
    ASSERT_TRUE(QDir().mkpath(srcPath(type)));
    QFile file(srcPath(type, name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<Invoice/>");
  }
};

struct Keys {
  const char* label;
  QString stno;
  QString salno;
  QString invno;
};

// Keys with a leading blank or a trailing tab or CR: SQL Server takes these characters as data,
// so a mark made of trimmed keys would find nothing and the record would go out on every run.
// One more invoice is marked by another connection during its turn: its mark changes
// nothing, so its file is taken back and the document log names it.
TEST_F(ExportOnce, EveryInvoiceIsWrittenOnceWhateverBlanksItsKeysCarry) {
  const Keys cases[] = {
      {"leading blank in the slip", QStringLiteral("001"), QStringLiteral(" SA0001"),
       QStringLiteral("AB00000001")},
      {"tab after the slip", QStringLiteral("001"), QStringLiteral("SA0002\t"),
       QStringLiteral("AB00000002")},
      {"carriage return after the slip", QStringLiteral("001"), QStringLiteral("SA0003\r"),
       QStringLiteral("AB00000003")},
      {"leading blank in the store", QStringLiteral(" 001"), QStringLiteral("SA0004"),
       QStringLiteral("AB00000004")},
      {"blank after the slip", QStringLiteral("001"), QStringLiteral("SA0005 "),
       QStringLiteral("AB00000005")},
  };
  m_fx.addBasics();
  m_app.checkInvoiceKeys = false;  // the keys of these numbers are not what this is about
  for (const Keys& k : cases) addInvoiceOf(k.stno, k.salno, k.invno);
  addInvoiceOf(QStringLiteral("001"), QStringLiteral("SA0006"), QStringLiteral("AB00000006"));

  // The embedded engine compares as SQL Server does: trailing blanks do not count, leading
  // blanks, tabs and CRs do.
  EXPECT_EQ(count(QStringLiteral("select count(*) from P_INVDTL where salno='SA0005'")), 1);
  EXPECT_EQ(count(QStringLiteral("select count(*) from P_INVDTL where salno in "
                                 "('SA0001','SA0002','SA0003') or stno+salno="
                                 "'001SA0004'")),
            0);

  db::Connection other(fixtures::embeddedSettings(m_dir.filePath(QStringLiteral("pos.db"))));
  other.open();
  // Marked at its own turn, after it was read again and before its mark.
  bool marked = false;
  m_onPump = [&] {
    if (marked || m_sent.isEmpty() || !m_sent.last().contains(QLatin1String("'SA0006'"))) return;
    marked = true;
    other.execute(QStringLiteral("update P_INVDTL set crtXml=getdate() where invno='AB00000006'"));
  };
  exportInvoices(m_app, QStringLiteral("INVC0401"));
  m_localNow = m_localNow.addSecs(60);
  exportInvoices(m_app, QStringLiteral("INVC0401"));

  QStringList files;
  QStringList written;
  for (int i = 1; i <= 5; ++i) {
    const QString invno = QStringLiteral("AB0000000%1").arg(i);
    files << fileOf(invno);
    written << writtenRow(QStringLiteral("SA000%1").arg(i), invno, fileOf(invno));
  }
  EXPECT_EQ(srcFiles(QStringLiteral("C0401")), files);
  QStringList log = invoiceLog();
  std::sort(log.begin(), log.end());  // the walk's order is the engine's
  EXPECT_EQ(log, written);
  EXPECT_EQ(documentLog(),
            QStringList(QStringLiteral("001|AB00000006|9|C0401 AB00000006 標記失敗，已刪除檔案")));
  EXPECT_EQ(dueInvoices(), 0);
}

// The allowances alike, whose mark finds the allowance by its number.
TEST_F(ExportOnce, EveryAllowanceIsWrittenOnceWhateverBlanksItsNumberCarries) {
  const QString numbers[] = {QStringLiteral(" SB0001"), QStringLiteral("SB0002\t"),
                             QStringLiteral("SB0003\r")};
  m_fx.addIssuedInvoice();
  m_app.local.execute(QStringLiteral("update P_INVDTL set crtXml=getdate()"));
  for (const QString& retno : numbers) {
    m_fx.addAllowance({.retno = retno});
    m_fx.addAllowanceLine({.retno = retno.trimmed()});  // the lines are found by the trimmed one
  }
  exportAllowances(m_app, QStringLiteral("INVD0401"));
  m_localNow = m_localNow.addSecs(60);
  exportAllowances(m_app, QStringLiteral("INVD0401"));
  EXPECT_EQ(srcFiles(QStringLiteral("D0401")),
            QStringList({fileOf(QStringLiteral("AB12345678")),
                         fileOf(QStringLiteral("AB12345678"), QStringLiteral("0203140510")),
                         fileOf(QStringLiteral("AB12345678"), QStringLiteral("0203140511"))}));
  EXPECT_EQ(invoiceLog().size(), 3);
  EXPECT_EQ(count(QStringLiteral("select count(*) from m_retsh where crtXml is null")), 0);
  EXPECT_TRUE(documentLog().isEmpty());
}

struct BadRecord {
  const char* label;
  QString invno;
  QString remark;
  std::function<void()> setUp;
};

// A record that cannot be written is refused with its row and stays due; the invoice after it
// goes out, and nothing ends the run.
TEST_F(ExportOnce, ARecordThatCannotBeWrittenIsRefusedAndTheWalkGoesOn) {
  const BadRecord cases[] = {
      {"empty invoice number", QString(), QStringLiteral("發票號碼空白"), {}},
      {"blank invoice number", QStringLiteral("   "), QStringLiteral("發票號碼空白"), {}},
      // Its file name would be too long for the file system too, but the check of the
      // document refuses it before any file is made.
      {"a seller identifier no message can carry", QStringLiteral("AB00000001"),
       QStringLiteral("資料不合法"),
       [this] {
         m_app.local.execute(
             QStringLiteral("update P_INVDTL set invstno='009' where "
                            "salno='SA0001'"));
       }},
      {"its lines cannot be read", QStringLiteral("AB00000001"), QStringLiteral("產檔失敗"),
       [this] {
         m_failWhen = [](const QString& sql) {
           return sql.contains(QLatin1String("from p_salstd")) &&
                  sql.contains(QLatin1String("'SA0001'"));
         };
       }},
  };
  // Store 009's identifier is wider than any file name may be.
  m_app.local.execute(QStringLiteral("drop table p_store"));
  m_app.local.execute(
      QStringLiteral("CREATE TABLE p_store (stno nvarchar(10) NOT NULL, stnm nvarchar(100) NULL, "
                     "bizno nvarchar(300) NULL, addres nvarchar(200) NULL, tel nvarchar(30) NULL, "
                     "fax nvarchar(30) NULL, CMCON nvarchar(50) NULL)"));
  m_fx.addBasics();
  m_fx.addStore({.stno = QStringLiteral("009"), .bizno = QString(300, QLatin1Char('1'))});
  for (const BadRecord& c : cases) {
    SCOPED_TRACE(c.label);
    for (const char* table : {"P_INVDTL", "p_salsth", "p_salstd", "s_invuplog"}) {
      m_app.local.execute(QStringLiteral("delete ") + QLatin1String(table));
    }
    QFile::remove(srcPath(QStringLiteral("C0401"), fileOf(QStringLiteral("AB00000009"))));
    addInvoiceOf(QStringLiteral("001"), QStringLiteral("SA0001"), c.invno);
    addInvoiceOf(QStringLiteral("001"), QStringLiteral("SA0009"), QStringLiteral("AB00000009"));
    if (c.setUp) c.setUp();
    exportInvoices(m_app, QStringLiteral("INVC0401"));
    m_failWhen = nullptr;
    EXPECT_EQ(srcFiles(QStringLiteral("C0401")), QStringList(fileOf(QStringLiteral("AB00000009"))));
    EXPECT_EQ(
        invoiceLog(),
        QStringList({QStringLiteral("001|Verify|%1|C0401||2|%2").arg(c.invno.trimmed(), c.remark),
                     writtenRow(QStringLiteral("SA0009"), QStringLiteral("AB00000009"),
                                fileOf(QStringLiteral("AB00000009")))}));
    EXPECT_EQ(dueInvoices(), 1);
  }
  // Only the refused identifier is reported, by its invoice and element.
  const QStringList reported = documentLog();
  EXPECT_FALSE(reported.isEmpty());
  for (const QString& row : reported) {
    EXPECT_TRUE(row.startsWith(QStringLiteral("001|AB00000001|9|C0401 AB00000001 Identifier ")))
        << row.toStdString();
  }
}

// When the database stops answering in the middle of the walk, the run still ends with the
// type's error row: that is no fault of one record.
TEST_F(ExportOnce, ADatabaseGoneInTheWalkStillEndsTheRun) {
  m_fx.addBasics();
  addInvoiceOf(QStringLiteral("001"), QStringLiteral("SA0001"), QStringLiteral("AB00000001"));
  addInvoiceOf(QStringLiteral("001"), QStringLiteral("SA0002"), QStringLiteral("AB00000002"));
  bool gone = false;
  m_failWhen = [&](const QString& sql) {
    gone = gone || sql.contains(QLatin1String("from p_salstd"));
    return gone && !sql.contains(QLatin1String("s_dtlog3"));
  };
  exportInvoices(m_app, QStringLiteral("INVC0401"));
  m_failWhen = nullptr;
  EXPECT_EQ(documentLog(), QStringList(QStringLiteral("001|Error|9|C0401產檔錯誤")));
  EXPECT_TRUE(srcFiles(QStringLiteral("C0401")).isEmpty());
  EXPECT_TRUE(invoiceLog().isEmpty());
  EXPECT_EQ(dueInvoices(), 2);
}

// Before the mark is sent the file and then its folder are flushed to the disk; the commit of
// the mark with its written-row reaches the disk as well (the database's log is flushed).
TEST_F(ExportOnce, TheFileIsOnTheDiskBeforeItsMarkAndTheMarkAfterItsCommit) {
  m_fx.addIssuedInvoice();
  QList<std::pair<QString, qsizetype>> syncs;  // path, statements sent before
  {
    DiskSyncRecorder recorder([&](const QString& path) { syncs.append({path, m_sent.size()}); });
    exportInvoices(m_app, QStringLiteral("INVC0401"));
  }
  qsizetype mark = 0;
  while (mark < m_sent.size() && !m_sent.at(mark).startsWith(QLatin1String("update p_invdtl"))) {
    ++mark;
  }
  ASSERT_LT(mark, m_sent.size());
  const QString src = QFileInfo(srcPath(QStringLiteral("C0401"))).canonicalFilePath();
  const QString file = QDir(src).filePath(fileOf(QStringLiteral("AB12345678")));
  const QString wal = QFileInfo(m_dir.filePath(QStringLiteral("pos.db"))).canonicalFilePath() +
                      QStringLiteral("-wal");
  qsizetype fileAt = -1;
  qsizetype folderAt = -1;
  bool walAfterMark = false;
  for (qsizetype i = 0; i < syncs.size(); ++i) {
    const auto& [path, sent] = syncs.at(i);
    if (path == file && sent <= mark && fileAt < 0) fileAt = i;
    if (path == src && sent <= mark && fileAt >= 0 && folderAt < 0) folderAt = i;
    if (path == wal && sent > mark) walAfterMark = true;
  }
  EXPECT_GE(fileAt, 0) << "the file is not flushed before its mark";
  EXPECT_GT(folderAt, fileAt) << "SRC is not flushed after the file and before the mark";
  EXPECT_TRUE(walAfterMark) << "the commit of the mark is not flushed";
}

// A run killed between a file and its mark left that file without a written-row; the next
// run removes it before it writes the invoice again, and says so. A leftover-looking file of
// an invoice that is no longer due stays, and so does a file of an invoice due again (after
// a void) that its written-row confirms.
TEST_F(ExportOnce, ALeftoverOfADueInvoiceIsRemovedAndEveryOtherFileStays) {
  m_fx.addBasics();
  addInvoiceOf(QStringLiteral("001"), QStringLiteral("SA0001"), QStringLiteral("AB00000001"));
  addInvoiceOf(QStringLiteral("001"), QStringLiteral("SA0002"), QStringLiteral("AB00000002"));
  addInvoiceOf(QStringLiteral("001"), QStringLiteral("SA0003"), QStringLiteral("AB00000003"));
  m_app.local.execute(
      QStringLiteral("update P_INVDTL set crtXml=getdate() where invno='AB00000002'"));
  const QString earlier = QStringLiteral("0203120000");
  for (const char* invno : {"AB00000001", "AB00000002", "AB00000003"}) {
    putFile(QStringLiteral("C0401"), fileOf(QLatin1String(invno), earlier));
  }
  logs::insertInvoiceLogRow(m_app, {.store = QStringLiteral("001"),
                                    .saleNumber = QStringLiteral("SA0003"),
                                    .invoiceNumber = QStringLiteral("AB00000003"),
                                    .messageType = QStringLiteral("C0401"),
                                    .fileName = fileOf(QStringLiteral("AB00000003"), earlier),
                                    .remark = QStringLiteral("產檔成功")});
  exportInvoices(m_app, QStringLiteral("INVC0401"));
  EXPECT_EQ(
      srcFiles(QStringLiteral("C0401")),
      QStringList(
          {fileOf(QStringLiteral("AB00000001")), fileOf(QStringLiteral("AB00000002"), earlier),
           fileOf(QStringLiteral("AB00000003"), earlier), fileOf(QStringLiteral("AB00000003"))}));
  EXPECT_EQ(documentLog(), QStringList(QStringLiteral("001|AB00000001|9|C0401 殘留檔已刪除 %1")
                                           .arg(fileOf(QStringLiteral("AB00000001"), earlier))));
  EXPECT_EQ(dueInvoices(), 0);
}

}  // namespace
}  // namespace dt::einvoice::test
