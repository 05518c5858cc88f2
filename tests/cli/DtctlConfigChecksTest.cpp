#include "support/DtctlProcess.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

// dtctl on a configuration it must warn about or refuse: the message on stderr names the
// file or the key, and a refusal ends with a non-zero exit.
namespace {

using Outcome = dt::test::DtctlOutcome;

class DtctlConfigChecks : public ::testing::Test {
 protected:
  void writeConfig(QFile::Permissions permissions, const QByteArray& extra = {}) {
    QFile ini(m_config);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[DT]\r\n" + extra +
              "STNO=001\r\nSVR1=sqlite\r\nDBNM1=remote.db\r\nSVR2=SQLite\r\nDBNM2=local.db\r\n");
    ini.close();
    ASSERT_TRUE(ini.setPermissions(permissions));
  }
  Outcome selectOne() {
    return dt::test::runDtctl({QStringLiteral("--config"), m_config, QStringLiteral("sql"),
                               QStringLiteral("-Q"), QStringLiteral("select 1 as one")},
                              m_dir.filePath(QStringLiteral("tmp")));
  }

  static constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;
  QTemporaryDir m_dir;
  QString m_config = m_dir.filePath(QStringLiteral("store.ini"));
};

TEST_F(DtctlConfigChecks, AFileEveryUserMayReadIsUsedWithAWarning) {
  writeConfig(kOwnerOnly | QFile::ReadOther);
  Outcome r = selectOne();
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, QStringLiteral("one\n1\n"));
  EXPECT_TRUE(r.err.contains(QStringLiteral("warning")) && r.err.contains(m_config))
      << r.err.toStdString();

  writeConfig(kOwnerOnly);
  r = selectOne();
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
}

TEST_F(DtctlConfigChecks, AFileOthersMayChangeOrABadNumberIsRefused) {
  struct Case {
    const char* name;
    QFile::Permissions permissions;
    QByteArray extra;
    QString named;
  };
  const Case cases[] = {
      {"writable by the group", kOwnerOnly | QFile::WriteGroup, {}, m_config},
      {"port above 65535", kOwnerOnly, "eFTPPort=70000\r\n", QStringLiteral("eFTPPort")},
      {"data time-out of 0", kOwnerOnly, "eFTPDataTimeout=0\r\n",
       QStringLiteral("eFTPDataTimeout")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeConfig(c.permissions, c.extra);
    const Outcome r = selectOne();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains(c.named)) << r.err.toStdString();
  }
}

}  // namespace
