#include "support/DtctlProcess.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Runs the built dtctl as scripts and support staff do, on a configuration whose two
// connections are embedded databases in a temporary folder.
namespace {

using Outcome = dt::test::DtctlOutcome;

class Dtctl : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_config = m_dir.filePath(QStringLiteral("store.ini"));
    writeConfig(m_config);
  }

  static void writeConfig(const QString& path) {
    QFile ini(path);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(
        "[DT]\r\nSTNO=001\r\nSVR1=sqlite\r\nDBNM1=remote.db\r\nSVR2=SQLite\r\n"
        "DBNM2=local.db\r\n");
  }

  // dtctl with `args`; TMPDIR points into the test's folder, so the default configuration
  // location is there too and nothing is made in the real home.
  Outcome dtctl(const QStringList& args) {
    return dt::test::runDtctl(args, m_dir.filePath(QStringLiteral("tmp")));
  }

  Outcome sql(const QString& text, const QStringList& more = {}) {
    return dtctl(QStringList{QStringLiteral("--config"), m_config, QStringLiteral("sql")} + more +
                 QStringList{QStringLiteral("-Q"), text});
  }

  QTemporaryDir m_dir;
  QString m_config;
};

TEST_F(Dtctl, HelpListsTheCommandsAndExplainsEach) {
  const Outcome help = dtctl({QStringLiteral("--help")});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(help.out.contains(QStringLiteral("--config FILE")));
  EXPECT_TRUE(help.out.contains(QStringLiteral("\n  sql ")));
  EXPECT_TRUE(help.out.contains(QStringLiteral("\n  schema ")));
  const Outcome sqlHelp = dtctl({QStringLiteral("sql"), QStringLiteral("--help")});
  EXPECT_EQ(sqlHelp.exitCode, 0);
  EXPECT_TRUE(sqlHelp.out.contains(QStringLiteral("-Q TEXT")));
}

TEST_F(Dtctl, WrongCommandLinesExitWithTwo) {
  for (const QStringList& args :
       {QStringList{}, QStringList{QStringLiteral("frobnicate")},
        QStringList{QStringLiteral("--bogus"), QStringLiteral("sql")},
        QStringList{QStringLiteral("sql")},
        QStringList{QStringLiteral("sql"), QStringLiteral("-Q"), QStringLiteral("select 1"),
                    QStringLiteral("-i"), QStringLiteral("x.sql")},
        QStringList{QStringLiteral("schema"), QStringLiteral("extra")}}) {
    const Outcome r = dtctl(args);
    EXPECT_EQ(r.exitCode, 2) << args.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(r.err.isEmpty());
    EXPECT_TRUE(r.out.isEmpty());
  }
}

TEST_F(Dtctl, MissingConfigurationIsNamedAndTheDefaultIsDtsOwnFile) {
  const Outcome given =
      dtctl({QStringLiteral("--config"), m_dir.filePath(QStringLiteral("none.ini")),
             QStringLiteral("schema")});
  EXPECT_EQ(given.exitCode, 1);
  EXPECT_TRUE(given.err.contains(QStringLiteral("none.ini")));
  const Outcome fallback =
      dtctl({QStringLiteral("sql"), QStringLiteral("-Q"), QStringLiteral("select 1")});
  EXPECT_EQ(fallback.exitCode, 1);
  EXPECT_TRUE(fallback.err.contains(
      QDir::toNativeSeparators(m_dir.filePath(QStringLiteral("tmp/dt/dt.ini")))))
      << fallback.err.toStdString();
}

TEST_F(Dtctl, DefaultConfigurationIsUsedWithoutConfigOption) {
  QDir().mkpath(m_dir.filePath(QStringLiteral("tmp/dt")));
  writeConfig(m_dir.filePath(QStringLiteral("tmp/dt/dt.ini")));
  const Outcome r =
      dtctl({QStringLiteral("sql"), QStringLiteral("-Q"), QStringLiteral("select 1 as one")});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, QStringLiteral("one\n1\n"));
  EXPECT_TRUE(QFile::exists(m_dir.filePath(QStringLiteral("tmp/dt/local.db"))));
}

TEST_F(Dtctl, ResultSetsAreTabSeparatedWithTypedValues) {
  Outcome r = sql(QStringLiteral(
      "create table t (id int not null, nm nvarchar(10) null, d datetime null, b bit null, "
      "amt decimal(12,2) null)"));
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.isEmpty());
  r =
      sql(QStringLiteral("insert into t values (1, N'測試', '2017-02-03 10:00:07.457', 1, 4.76) "
                         "insert into t values (2, NULL, NULL, 0, 100)"));
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  r = sql(
      QStringLiteral("select id, nm, d, b, amt from t order by id select count(*) as n from t"));
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, QStringLiteral("id\tnm\td\tb\tamt\n"
                                  "1\t測試\t2017-02-03 10:00:07.457\t1\t4.76\n"
                                  "2\tNULL\tNULL\t0\t100\n"
                                  "\n"
                                  "n\n"
                                  "2\n"));
}

TEST_F(Dtctl, ServerErrorGoesToStderrWithExitOne) {
  const Outcome r = sql(QStringLiteral("select * from no_such_table"));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.out.isEmpty());
  EXPECT_TRUE(r.err.contains(QStringLiteral("no_such_table"), Qt::CaseInsensitive))
      << r.err.toStdString();
}

TEST_F(Dtctl, RemoteOptionUsesTheHeadOfficeDatabase) {
  ASSERT_EQ(sql(QStringLiteral("create table ho (x int)"), {QStringLiteral("--remote")}).exitCode,
            0);
  EXPECT_EQ(sql(QStringLiteral("select x from ho"), {QStringLiteral("--remote")}).exitCode, 0);
  EXPECT_EQ(sql(QStringLiteral("select x from ho")).exitCode, 1);
  EXPECT_TRUE(QFile::exists(m_dir.filePath(QStringLiteral("remote.db"))));
}

TEST_F(Dtctl, ScriptFileRunsBatchByBatch) {
  Outcome r =
      dtctl({QStringLiteral("--config"), m_config, QStringLiteral("sql"), QStringLiteral("-i"),
             QStringLiteral(DT_SOURCE_DIR "/src/demo/pos_schema.sql")});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  r =
      sql(QStringLiteral("select count(*) as n from sysobjects where name in "
                         "('p_store','p_salstd2','P_INVDTL','m_retsd')"));
  EXPECT_EQ(r.out, QStringLiteral("n\n4\n"));
}

TEST_F(Dtctl, SchemaCreatesTheProgramsTablesOnce) {
  Outcome r = dtctl({QStringLiteral("--config"), m_config, QStringLiteral("schema")});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.endsWith(QStringLiteral("schema: 13 statement(s) run\n")))
      << r.out.toStdString();
  EXPECT_TRUE(r.out.contains(QStringLiteral("CREATE TABLE s_invuplog(")));
  r = dtctl({QStringLiteral("--config"), m_config, QStringLiteral("schema")});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, QStringLiteral("schema: 0 statement(s) run\n"));
}

// --config may stand before or after the command name, with the same meaning: every
// command reads the file named there (a missing one is named in its error), never dt's own.
TEST_F(Dtctl, ConfigOptionAfterTheCommandNameNamesTheFileAsBefore) {
  const QString missing = m_dir.filePath(QStringLiteral("other.ini"));
  const QString config = QStringLiteral("--config");
  const QStringList commands[] = {
      {QStringLiteral("sql"), config, missing, QStringLiteral("-Q"), QStringLiteral("select 1")},
      {QStringLiteral("sql"), QStringLiteral("-Q"), QStringLiteral("select 1"),
       QStringLiteral("--config=") + missing},
      {QStringLiteral("schema"), config, missing},
      {QStringLiteral("run"), config, missing, QStringLiteral("INVC0401")},
      {QStringLiteral("serve"), config, missing, QStringLiteral("--for"), QStringLiteral("1")},
  };
  for (const QStringList& args : commands) {
    SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
    const Outcome r = dtctl(args);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("configuration file not found: ") + missing))
        << r.err.toStdString();
  }
  const Outcome works = dtctl({QStringLiteral("sql"), QStringLiteral("-Q"),
                               QStringLiteral("select 1 as one"), config, m_config});
  EXPECT_EQ(works.exitCode, 0) << works.err.toStdString();
  EXPECT_EQ(works.out, QStringLiteral("one\n1\n"));
  // The text of -Q is the batch (here a comment), even when it reads like the option.
  const Outcome text =
      dtctl({config, m_config, QStringLiteral("sql"), QStringLiteral("-Q"), config});
  EXPECT_EQ(text.exitCode, 1);
  EXPECT_FALSE(text.err.contains(QStringLiteral("other.ini"))) << text.err.toStdString();
  EXPECT_TRUE(text.err.contains(QStringLiteral("The batch holds no statement")))
      << text.err.toStdString();
}

TEST_F(Dtctl, ConfigOptionGivenTwiceIsAUsageError) {
  const QString config = QStringLiteral("--config");
  const QStringList commands[] = {
      {config, m_config, QStringLiteral("schema"), config, m_config},
      {QStringLiteral("schema"), config, m_config, QStringLiteral("--config=") + m_config},
      {config, m_config, QStringLiteral("run"), config, m_config, QStringLiteral("INVC0401")},
  };
  for (const QStringList& args : commands) {
    SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
    const Outcome r = dtctl(args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("dtctl: --config given twice\n")))
        << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
  }
  const Outcome noFile = dtctl({QStringLiteral("schema"), config});
  EXPECT_EQ(noFile.exitCode, 2);
  EXPECT_TRUE(noFile.err.startsWith(QStringLiteral("dtctl: --config needs a file name\n")))
      << noFile.err.toStdString();
  EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("local.db"))));
}

// A task code that has no routine is refused with the codes that have one, exact spelling.
TEST_F(Dtctl, AnUnknownTaskCodeListsTheKnownOnes) {
  for (const QString& code :
       {QStringLiteral("FOO"), QStringLiteral("invc0401"), QStringLiteral("INVC0401 ")}) {
    SCOPED_TRACE(code.toStdString());
    const Outcome r = dtctl({QStringLiteral("--config"), m_config, QStringLiteral("run"), code});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err.toStdString(),
              (QStringLiteral("dtctl: run: unknown task code: ") + code +
               QStringLiteral("; the task codes are INVC0401, INVC0501, INVC0701, INVD0401, "
                              "INVD0501, INVUPLOAD\n"))
                  .toStdString());
  }
}

}  // namespace
