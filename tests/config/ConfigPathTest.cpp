/*
 * Tests how the configuration file's path follows from the program file name and the environment.
 * The folder is named by appTitleFor and the file by programNameFor with ".ini". The folder lies
 * in TMPDIR, else XDG_STATE_HOME, else HOME/.local/state. configFilePath creates a missing folder
 * with owner-only rights on each call but never creates the file. configFileExists must answer
 * false for a folder standing at the file's path.
 */
#include "config/ConfigPath.h"
#include "config/IniFile.h"
#include "support/ConfigTestSupport.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace dt::config {
namespace {

using dt::test::ScopedEnv;

// All nine permission bits, so comparisons ignore the User flags Qt also reports.
constexpr QFile::Permissions kAll = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                    QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                    QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
constexpr QFile::Permissions kOwnerRwx = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

TEST(ConfigPath, TitleAndProgramNameFromTheProgramFile) {
  struct Case {
    const char* program;
    const char* title;
    const char* name;
  };
  // The title is the name up to its first dot, with every character after the first lowercased
  // ("aBC" gives "abc"); the program name only drops the last suffix ("AbCd.Tool.exe" gives
  // "AbCd.Tool").
  for (const Case& c : {Case{"AbCd.Tool.exe", "Abcd", "AbCd.Tool"}, Case{"dt", "dt", "dt"},
                        Case{"/opt/dt/bin/DT.exe", "Dt", "DT"}, Case{"aBC", "abc", "aBC"},
                        Case{"資料Ab.exe", "資料ab", "資料Ab"}}) {
    SCOPED_TRACE(c.program);
    EXPECT_EQ(appTitleFor(QString::fromUtf8(c.program)), QString::fromUtf8(c.title));
    EXPECT_EQ(programNameFor(QString::fromUtf8(c.program)), QString::fromUtf8(c.name));
  }
}

class ConfigPathEnv : public ::testing::Test {
 protected:
  // Path of an entry inside the temporary folder; nothing is created.
  QString base(const char* sub) const {
    return QDir(m_dir.path()).filePath(QString::fromUtf8(sub));
  }
  QTemporaryDir m_dir;
};

TEST_F(ConfigPathEnv, TmpdirWinsAndTheFolderIsCreatedPrivate) {
  // With TMPDIR set, the XDG_STATE_HOME folder must not even be made.
  ScopedEnv tmp("TMPDIR", m_dir.path().toUtf8());
  ScopedEnv state("XDG_STATE_HOME", base("state").toUtf8());
  const QString path = configFilePath(QStringLiteral("AbCd.Tool.exe"));
  EXPECT_EQ(path, QDir(m_dir.path()).filePath(QStringLiteral("Abcd/AbCd.Tool.ini")));
  EXPECT_TRUE(QFileInfo(base("Abcd")).isDir());
  // Owner-only rwx (0700), compared on the nine permission bits.
  EXPECT_EQ(QFile::permissions(base("Abcd")) & kAll, kOwnerRwx);
  EXPECT_FALSE(QFileInfo::exists(path));  // only the folder is made
  EXPECT_FALSE(QFileInfo::exists(base("state")));
}

TEST_F(ConfigPathEnv, EmptyTmpdirFallsBackToXdgStateHomeWithItsParents) {
  // An empty TMPDIR counts as unset, and the missing parents x/state are created along with the
  // folder.
  ScopedEnv tmp("TMPDIR", QByteArray());
  ScopedEnv state("XDG_STATE_HOME", base("x/state").toUtf8());
  const QString path = configFilePath(QStringLiteral("dt"));
  EXPECT_EQ(path, base("x/state/dt/dt.ini"));
  EXPECT_TRUE(QFileInfo(base("x/state/dt")).isDir());
  EXPECT_EQ(QFile::permissions(base("x/state/dt")) & kAll, kOwnerRwx);
}

TEST_F(ConfigPathEnv, WithoutEitherVariableTheHomeStateFolderServes) {
  // Both variables are removed here, so only the HOME fallback is left.
  ScopedEnv tmp("TMPDIR", nullptr);
  ScopedEnv state("XDG_STATE_HOME", nullptr);
  ScopedEnv home("HOME", m_dir.path().toUtf8());
  EXPECT_EQ(configFilePath(QStringLiteral("dt")), base(".local/state/dt/dt.ini"));
  EXPECT_TRUE(QFileInfo(base(".local/state/dt")).isDir());
}

// A renamed program gets another folder and file name, so the old file is neither found nor
// changed. The path call remakes a removed folder but leaves an existing folder's permissions as
// they are.
TEST_F(ConfigPathEnv, RenamedProgramLooksElsewhereAndTheFolderIsRemadeEachTime) {
  ScopedEnv tmp("TMPDIR", m_dir.path().toUtf8());
  const QString old = configFilePath(QStringLiteral("dt"));
  IniFile::create(old, {QStringLiteral("[DT]"), QStringLiteral("STNO=001")});
  const QByteArray oldBytes = test::readBytes(old);

  const QString renamed = configFilePath(QStringLiteral("Store.DT"));
  EXPECT_EQ(renamed, base("Store/Store.ini"));
  EXPECT_FALSE(QFileInfo::exists(renamed));
  EXPECT_FALSE(configFileExists(renamed));
  EXPECT_EQ(test::readBytes(old), oldBytes);
  EXPECT_TRUE(configFileExists(old));

  // A cleaned temporary folder: the next call makes the folder again.
  ASSERT_TRUE(QDir(base("Store")).removeRecursively());
  EXPECT_EQ(configFilePath(QStringLiteral("Store.DT")), renamed);
  EXPECT_TRUE(QFileInfo(base("Store")).isDir());
  // An existing folder is used as it is.
  ASSERT_TRUE(QFile::setPermissions(base("Store"), kOwnerRwx | QFile::ReadGroup | QFile::ExeGroup));
  configFilePath(QStringLiteral("Store.DT"));
  EXPECT_EQ(QFile::permissions(base("Store")) & kAll,
            kOwnerRwx | QFile::ReadGroup | QFile::ExeGroup);
}

// configFileExists must test for a regular file, not just any entry at the path.
TEST_F(ConfigPathEnv, AFolderOfTheFileNameIsNoConfigurationFile) {
  ScopedEnv tmp("TMPDIR", m_dir.path().toUtf8());
  const QString path = configFilePath(QStringLiteral("dt"));
  ASSERT_TRUE(QDir().mkpath(path));
  EXPECT_FALSE(configFileExists(path));
}

}  // namespace
}  // namespace dt::config
