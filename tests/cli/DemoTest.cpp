#include "config/SettingsReader.h"
#include "config/StoreConnections.h"
#include "db/Connection.h"
#include "einvoice/InvoiceKey.h"
#include "fixtures/PosFixture.h"

#include "support/DtctlProcess.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

// `dtctl demo` as the demo script and an installer run it: the built program makes a store
// in a temporary folder, and the test reads what it made through the program's own
// configuration reader and database layer.
namespace {

using dt::db::Connection;

using Outcome = dt::test::DtctlOutcome;

Outcome dtctl(const QStringList& args, const QString& tmp) { return dt::test::runDtctl(args, tmp); }

long long scalar(Connection& db, const QString& sql) {
  dt::db::Rowset rows = db.query(sql);
  if (rows.isEmpty()) return -1;
  rows.first();
  return rows.value(0).toLongLong();
}

// One demo store made once for the whole suite: making it is the slow part.
class DemoStore : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_dir = new QTemporaryDir();
    ASSERT_TRUE(s_dir->isValid());
    QDir().mkpath(s_dir->filePath(QStringLiteral("tmp")));
    const Outcome made = dtctl(
        {QStringLiteral("demo"), QStringLiteral("--date"), QStringLiteral("2024-03-15"), store()},
        s_dir->filePath(QStringLiteral("tmp")));
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    s_report = made.out;
  }
  static void TearDownTestSuite() {
    delete s_dir;
    s_dir = nullptr;
  }

  static QString store() { return s_dir->filePath(QStringLiteral("store")); }
  static QString config() { return store() + QStringLiteral("/dt.ini"); }
  static QString tmp() { return s_dir->filePath(QStringLiteral("tmp")); }

  void SetUp() override {
    if (!s_dir || !QFileInfo::exists(config())) GTEST_SKIP() << "the demo store was not made";
    m_config = dt::config::readSettings(config());
    m_local.setSettings(dt::config::localConnectionSettings(m_config, config()));
    m_local.open();
  }

  static QTemporaryDir* s_dir;
  static QString s_report;
  dt::config::Settings m_config;
  Connection m_local;
};

QTemporaryDir* DemoStore::s_dir = nullptr;
QString DemoStore::s_report;

// The file as a demo writes it, byte for byte: its keys in their order, CR LF line ends.
TEST_F(DemoStore, ConfigurationFileHoldsTheDemoKeysInTheirOrder) {
  QFile file(config());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString root = QDir::toNativeSeparators(QDir(store()).absoluteFilePath("einvoice"));
  EXPECT_EQ(QString::fromUtf8(file.readAll()),
            QStringLiteral("[DT]\r\nSTNO=A001\r\nBSTNO=A001\r\nMACID=01\r\nSVR1=sqlite\r\n"
                           "DBNM1=head-office.db\r\nSVR2=sqlite\r\nDBNM2=store.db\r\n"
                           "trnochk=N\r\nPRMIN=5\r\nPRHR=0\r\nspbyst=N\r\nblBAK=N\r\n"
                           "OUTimer=1\r\neInvPath=%1\r\neInvType=07\r\neMIG=4.1\r\n"
                           "eFTPIP=127.0.0.1\r\neFTPPort=2121\r\neFTPPath=einvoice\r\n"
                           "eFTPACC=demo\r\neFTPPWD=demo\r\nSetClock=N\r\n")
                .arg(root));
}

TEST_F(DemoStore, ConfigurationIsCompleteAndRunsOnThisMachineAlone) {
  EXPECT_TRUE(dt::config::requiredValuesMessage(m_config).isEmpty())
      << dt::config::requiredValuesMessage(m_config).toStdString();
  EXPECT_EQ(m_config.svr1.toLower(), QStringLiteral("sqlite"));
  EXPECT_EQ(m_config.svr2.toLower(), QStringLiteral("sqlite"));
  EXPECT_EQ(m_config.dbnm1, QStringLiteral("head-office.db"));
  EXPECT_EQ(m_config.dbnm2, QStringLiteral("store.db"));
  EXPECT_FALSE(m_config.setClock);
  EXPECT_EQ(m_config.eFTPIP, QStringLiteral("127.0.0.1"));
  EXPECT_EQ(m_config.eFTPPort, 2121);
  EXPECT_EQ(m_config.eFTPPath, QStringLiteral("einvoice"));
  EXPECT_FALSE(m_config.eFTPACC.isEmpty());
  EXPECT_FALSE(m_config.eFTPPWD.isEmpty());
  EXPECT_EQ(m_config.outTimer, QStringLiteral("1"));
  EXPECT_EQ(m_config.prmin, 5);
  EXPECT_EQ(m_config.eMIG, QStringLiteral("4.1"));
  EXPECT_EQ(m_config.eInvType, QStringLiteral("07"));
  // The e-invoice root is the store's own folder, there and empty.
  EXPECT_EQ(QFileInfo(m_config.eInvPath).absoluteFilePath(),
            QFileInfo(store() + QStringLiteral("/einvoice")).absoluteFilePath());
  EXPECT_TRUE(QFileInfo(m_config.eInvPath).isDir());
  EXPECT_TRUE(QDir(m_config.eInvPath).isEmpty());
  // The configuration holds the FTP password: its owner alone may read it.
  EXPECT_EQ(QFile::permissions(config()) & (QFile::ReadGroup | QFile::ReadOther),
            QFile::Permissions());
  // Both databases lie beside the configuration.
  EXPECT_TRUE(QFileInfo::exists(store() + QStringLiteral("/store.db")));
  EXPECT_TRUE(QFileInfo::exists(store() + QStringLiteral("/head-office.db")));
}

TEST_F(DemoStore, LocalDatabaseHoldsEveryKindOfRecord) {
  struct Case {
    const char* what;
    const char* sql;
    long long expected;  // -2: more than zero
  };
  const Case cases[] = {
      {"invoices", "select count(*) from P_INVDTL", 300},
      {"every invoice has its slip header",
       "select count(*) from P_INVDTL a left join p_salsth b on a.stno=b.stno and "
       "a.salno=b.salno where b.salno is null",
       0},
      {"invoices without lines",
       "select count(*) from P_INVDTL a where not exists (select 1 from p_salstd l where "
       "l.stno=a.stno and l.salno=a.salno) and not exists (select 1 from p_salded d where "
       "d.stno=a.stno and d.salno=a.salno)",
       0},
      {"businesses", "select count(*) from p_salsth where bizno is not null", -2},
      {"consumers", "select count(*) from p_salsth where bizno is null", -2},
      {"carriers", "select count(*) from P_INVDTL where CaType is not null", -2},
      {"carriers without CaID2",
       "select count(*) from P_INVDTL where CaType is not null and CaID2 is null", -2},
      {"donations", "select count(*) from P_INVDTL where blDon=1 and DonCode is not null", -2},
      {"zero total", "select count(*) from P_INVDTL where amt=0", 1},
      {"health surcharge lines", "select count(*) from p_salstd where heatax>0", -2},
      {"tax-free only", "select count(*) from P_INVDTL a where a.freetax>0 and a.amt=a.freetax",
       -2},
      {"mixed", "select count(*) from P_INVDTL a where a.freetax>0 and a.amt>a.freetax", -2},
      {"cancelled", "select count(*) from P_INVDTL where void=1", 8},
      {"cancelled with their header",
       "select count(*) from P_INVDTL a join p_saldeh h on a.stno=h.stno and a.salno=h.salno "
       "where a.void=1",
       8},
      {"cancelled slips keep no live lines",
       "select count(*) from P_INVDTL a join p_salstd l on a.stno=l.stno and a.salno=l.salno "
       "where a.void=1",
       0},
      {"void requests", "select count(*) from P_INVDTL where ReupDT is not null", 4},
      {"nothing exported yet",
       "select count(*) from P_INVDTL where crtXml is not null or crtXml2 is not null", 0},
      {"allowances", "select count(*) from m_retsh where dctp='2' and confm2=1", 6},
      {"allowance cancellations",
       "select count(*) from m_retsh where dctp='2' and confm2=1 and iscal=1 and caldt is not "
       "null",
       2},
      {"allowances without lines",
       "select count(*) from m_retsh h where not exists (select 1 from m_retsd d where "
       "d.retno=h.retno)",
       0},
      {"other return documents", "select count(*) from m_retsh where dctp<>'2' or confm2=0", 3},
      {"payments", "select count(*) from p_paydtl", 300},
      {"the store", "select count(*) from p_store", 1},
      {"the program's own tables", "select count(*) from s_invuplog", 0},
  };
  for (const Case& c : cases) {
    const long long n = scalar(m_local, QString::fromUtf8(c.sql));
    if (c.expected == -2) {
      EXPECT_GT(n, 0) << c.what;
    } else {
      EXPECT_EQ(n, c.expected) << c.what;
    }
  }
}

// The schedule tick's own statement must find all six rows for this store and machine, and
// each row must be due all day on every day at every tick.
TEST_F(DemoStore, ScheduleHasEveryTaskDueAllDay) {
  dt::db::Rowset rows = m_local.query(
      QStringLiteral("select * from m_sysauto2 where  ((ISNUMERIC(act)=0 and act='*') or ( "
                     "ISNUMERIC(act)=1 and cast(act as int)>=1 and cast(act as int)<=12) )  and "
                     "macid='%1' and stno='%2'")
          .arg(m_config.macid, m_config.stno));
  QStringList codes;
  for (rows.first(); !rows.eof(); rows.next()) {
    codes << rows.text(QStringLiteral("prgnm")).trimmed();
    EXPECT_EQ(rows.text(QStringLiteral("btime")), QStringLiteral("0000"));
    EXPECT_EQ(rows.text(QStringLiteral("etime")), QStringLiteral("2359"));
    EXPECT_EQ(rows.text(QStringLiteral("act")).trimmed(), QStringLiteral("1"));
    for (int day = 0; day <= 6; ++day) {
      EXPECT_TRUE(rows.value(QStringLiteral("w%1").arg(day)).toBool()) << day;
    }
  }
  codes.sort();
  EXPECT_EQ(codes,
            (QStringList{"INVC0401", "INVC0501", "INVC0701", "INVD0401", "INVD0501", "INVUPLOAD"}));
}

// The two refused sales are the first two invoices, and theirs are the only failing keys.
TEST_F(DemoStore, EveryKeyButTheTwoRefusedOnesMatchesItsInvoice) {
  dt::einvoice::InvoiceKeySettings keys;
  keys.keyHex = m_config.eInvKey;
  keys.vector = m_config.eInvIV;
  dt::db::Rowset rows = m_local.query(QStringLiteral("select invno, RADM, ikey from P_INVDTL"));
  QStringList failing;
  for (rows.first(); !rows.eof(); rows.next()) {
    const QString text = rows.text(QStringLiteral("invno")) + rows.text(QStringLiteral("RADM"));
    if (!dt::einvoice::invoiceKeyMatches(rows.text(QStringLiteral("ikey")), text, keys)) {
      failing << rows.text(QStringLiteral("invno"));
    }
  }
  EXPECT_EQ(rows.rowCount(), 300);
  failing.sort();
  EXPECT_EQ(failing, (QStringList{"QM30150001", "QM30150002"}));
}

// The sales of 2024-03-13 to 2024-03-15, each day's invoice numbers one unbroken run in the
// order of the sales; before them the refused invoice of 2024-03-12, past its deadline on
// the last day, and the cancelled one at the start of 2024-03-13, due by the end of it.
TEST_F(DemoStore, SalesSpreadOverTheLastDaysWithTheRefusedOnesFirst) {
  dt::db::Rowset rows =
      m_local.query(QStringLiteral("select invno, invdt, void from P_INVDTL order by invno"));
  QMap<QDate, QStringList> byDay;
  QDateTime previous;
  for (rows.first(); !rows.eof(); rows.next()) {
    const QDateTime issued = rows.value(QStringLiteral("invdt")).toDateTime();
    EXPECT_LE(previous, issued) << rows.text(QStringLiteral("invno")).toStdString();
    previous = issued;
    byDay[issued.date()] << rows.text(QStringLiteral("invno"));
  }
  ASSERT_EQ(byDay.keys(), (QList<QDate>{QDate(2024, 3, 12), QDate(2024, 3, 13), QDate(2024, 3, 14),
                                        QDate(2024, 3, 15)}));
  EXPECT_EQ(byDay[QDate(2024, 3, 12)], QStringList{"QM30150001"});
  EXPECT_EQ(byDay[QDate(2024, 3, 13)].first(), QStringLiteral("QM30150002"));
  for (const QStringList& day : byDay) {
    // No number skipped within a day: the daily report finds no gap.
    EXPECT_EQ(day.last().mid(2).toInt() - day.first().mid(2).toInt() + 1, day.size());
  }
  for (QDate day = QDate(2024, 3, 13); day <= QDate(2024, 3, 15); day = day.addDays(1)) {
    EXPECT_GT(byDay[day].size(), 90) << day.toString(Qt::ISODate).toStdString();
  }
  dt::db::Rowset cancelled = m_local.query(QStringLiteral(
      "select h.retdt from P_INVDTL a join p_saldeh h on a.stno=h.stno and a.salno=h.salno where "
      "a.invno='QM30150002' and a.void=1"));
  ASSERT_EQ(cancelled.rowCount(), 1);
  cancelled.first();
  EXPECT_EQ(cancelled.value(0).toDateTime().date(), QDate(2024, 3, 13));
  EXPECT_EQ(scalar(m_local, QStringLiteral("select count(*) from p_salsth where bizno is not "
                                           "null and invno in ('QM30150001','QM30150002')")),
            0);
  EXPECT_TRUE(s_report.contains(QStringLiteral("2024-03-13 to 2024-03-15")))
      << s_report.toStdString();
}

TEST_F(DemoStore, HeadOfficeHasThePointOfSaleTables) {
  Connection remote(dt::config::remoteConnectionSettings(m_config, config()));
  remote.open();
  for (const char* table :
       {"p_salsth", "p_salstd", "p_salstd2", "P_INVDTL", "p_paydtl", "m_retsh", "m_retsd"}) {
    EXPECT_EQ(scalar(remote, QStringLiteral("select count(*) from %1").arg(QLatin1String(table))),
              0)
        << table;
  }
  EXPECT_EQ(scalar(remote, QStringLiteral("select count(*) from p_store")), 1);
}

TEST_F(DemoStore, ReportNamesTheFilesAndCounts) {
  EXPECT_TRUE(s_report.contains(config())) << s_report.toStdString();
  EXPECT_TRUE(s_report.contains(QStringLiteral("300"))) << s_report.toStdString();
}

// Separate folders: these make stores of their own.
class DemoCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    QDir().mkpath(tmp());
  }
  QString tmp() const { return m_dir.filePath(QStringLiteral("tmp")); }
  QString path(const QString& name) const { return m_dir.filePath(name); }

  // invno, RADM, amt and ikey of every invoice, in invoice order.
  QStringList invoices(const QString& store) {
    Connection db(dt::fixtures::embeddedSettings(store + QStringLiteral("/store.db")));
    db.open();
    dt::db::Rowset rows = db.query(
        QStringLiteral("select invno, RADM, amt, ikey, CaType from P_INVDTL order by invno"));
    QStringList out;
    for (rows.first(); !rows.eof(); rows.next()) {
      out << rows.text(QStringLiteral("invno")) + rows.text(QStringLiteral("RADM")) +
                 rows.text(QStringLiteral("amt")) + rows.text(QStringLiteral("ikey")) +
                 rows.text(QStringLiteral("CaType"));
    }
    return out;
  }

  QTemporaryDir m_dir;
};

TEST_F(DemoCommand, SecondRunRefusesWithoutForceAndKeepsOtherFiles) {
  const QString store = path(QStringLiteral("s"));
  QDir().mkpath(store);
  QFile notes(store + QStringLiteral("/notes.txt"));
  ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
  notes.write("mine");
  notes.close();
  // A folder with other files in it is fine.
  ASSERT_EQ(dtctl({QStringLiteral("demo"), store}, tmp()).exitCode, 0);

  const Outcome again = dtctl({QStringLiteral("demo"), store}, tmp());
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_TRUE(again.err.contains(QStringLiteral("already holds a demo store")))
      << again.err.toStdString();
  EXPECT_TRUE(again.err.contains(QStringLiteral("--force")));

  // With --force the old store is replaced, not added to, and other files stay.
  const Outcome forced = dtctl({QStringLiteral("demo"), QStringLiteral("--force"),
                                QStringLiteral("--ftp-port"), QStringLiteral("2999"), store},
                               tmp());
  ASSERT_EQ(forced.exitCode, 0) << forced.err.toStdString();
  EXPECT_EQ(invoices(store).size(), 300);
  EXPECT_TRUE(QFileInfo::exists(store + QStringLiteral("/notes.txt")));
  EXPECT_EQ(dt::config::readSettings(store + QStringLiteral("/dt.ini")).eFTPPort, 2999);

  // The older message version stays one option away.
  ASSERT_EQ(dtctl({QStringLiteral("demo"), QStringLiteral("--force"), QStringLiteral("--mig"),
                   QStringLiteral("3.1"), store},
                  tmp())
                .exitCode,
            0);
  EXPECT_EQ(dt::config::readSettings(store + QStringLiteral("/dt.ini")).eMIG,
            QStringLiteral("3.1"));
}

TEST_F(DemoCommand, AnyPieceOfADemoIsRefused) {
  for (const QString& piece :
       {QStringLiteral("dt.ini"), QStringLiteral("store.db"), QStringLiteral("head-office.db")}) {
    const QString store = path(QStringLiteral("piece-") + piece);
    QDir().mkpath(store);
    QFile f(store + QLatin1Char('/') + piece);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(dtctl({QStringLiteral("demo"), store}, tmp()).exitCode, 1) << piece.toStdString();
  }
}

TEST_F(DemoCommand, SameSeedAndDayGiveTheSameData) {
  const QStringList day = {QStringLiteral("--date"), QStringLiteral("2024-03-15")};
  ASSERT_EQ(
      dtctl(QStringList{QStringLiteral("demo")} + day + QStringList{path("a")}, tmp()).exitCode, 0);
  ASSERT_EQ(
      dtctl(QStringList{QStringLiteral("demo")} + day + QStringList{path("b")}, tmp()).exitCode, 0);
  ASSERT_EQ(
      dtctl(QStringList{QStringLiteral("demo"), QStringLiteral("--seed"), QStringLiteral("2")} +
                day + QStringList{path("c")},
            tmp())
          .exitCode,
      0);
  const QStringList a = invoices(path("a"));
  EXPECT_EQ(a.size(), 300);
  EXPECT_EQ(a, invoices(path("b")));
  EXPECT_NE(a, invoices(path("c")));
}

TEST_F(DemoCommand, WrongCommandLinesExitWithTwo) {
  for (const QStringList& args : {QStringList{QStringLiteral("demo")},
                                  QStringList{QStringLiteral("demo"), QStringLiteral("--date"),
                                              QStringLiteral("2024-13-01"), path("x")},
                                  QStringList{QStringLiteral("demo"), QStringLiteral("--mig"),
                                              QStringLiteral("3.2"), path("x")},
                                  QStringList{QStringLiteral("demo"), QStringLiteral("--ftp-port"),
                                              QStringLiteral("0"), path("x")},
                                  QStringList{QStringLiteral("demo"), path("x"), path("y")},
                                  QStringList{QStringLiteral("demo"), QStringLiteral("--seed")}}) {
    EXPECT_EQ(dtctl(args, tmp()).exitCode, 2) << args.join(QLatin1Char(' ')).toStdString();
  }
  EXPECT_FALSE(QFileInfo::exists(path("x")));
}

}  // namespace
