/*
 * Runs as root and builds a configuration folder and file with chosen modes, owners and symbolic
 * links, then checks which layouts readSettings and IniFile accept. A trusted layout must read,
 * take a write and keep its owner-only read/write rights. An untrusted one must throw ConfigError
 * naming the faulty path and the kind of problem, and must leave the file's bytes unchanged. When
 * the folder is at fault, creating a new file in it must fail as well. configReadableByAll is
 * checked for every layout, apart from trust.
 */
#include "config/ConfigError.h"
#include "config/ConfigTrust.h"
#include "config/IniFile.h"
#include "config/SettingsReader.h"
#include "support/ConfigTestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QTemporaryDir>

namespace dt::config {
namespace {

using test::readBytes;
using test::writeBytes;

// Serves as the foreign owner of a folder or file and as the file's group in the service case.
constexpr uid_t kStranger = 12345;  // a user id nobody on the test machine has

// The configuration folder and file as a case sets them up.
struct Layout {
  // The defaults give a private folder (0700) and file (0600) owned by the running user.
  mode_t folderMode = 0700;
  uid_t folderOwner = 0;  // 0: the user running the tests (root in the test machine)
  bool folderIsLink = false;
  mode_t fileMode = 0600;
  uid_t fileOwner = 0;
  gid_t fileGroup = 0;
  bool fileIsLink = false;
};

// problem is a text fragment the error message must contain; folderAtFault chooses which path the
// message must name.
struct TrustCase {
  const char* name;
  Layout layout;
  const char* problem;  // nullptr: trusted; otherwise the folder's or the file's fault
  bool folderAtFault;
  bool readableByAll;
};

class ConfigTrustTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Giving a file to another user needs root, so non-root runs skip the whole fixture.
    if (geteuid() != 0) GTEST_SKIP() << "owner checks need root (chown)";
  }

  // Builds <root>/dt/dt.ini as `layout` says; a link points to a private folder or file
  // beside it, so that only the link itself is at fault.
  void build(const Layout& layout) {
    // The real folder holds the targets of the links.
    const QString real = m_root.filePath(QStringLiteral("real"));
    ASSERT_TRUE(QDir().mkpath(real));
    if (layout.folderIsLink) {
      // For a linked folder the mode and owner step at the end is skipped, so only the link itself
      // is at fault.
      ASSERT_EQ(symlink(local(real), local(folder())), 0);
    } else {
      ASSERT_TRUE(QDir().mkpath(folder()));
    }
    if (layout.fileIsLink) {
      const QString target = QDir(real).filePath(QStringLiteral("target.ini"));
      writeBytes(target, kContent);
      ASSERT_EQ(chmod(local(target), 0600), 0);
      ASSERT_EQ(symlink(local(target), local(file())), 0);
    } else {
      writeBytes(file(), kContent);
      ASSERT_EQ(chmod(local(file()), layout.fileMode), 0);
      // Owner 0 in Layout means the running user, so geteuid() is put in its place; the group is
      // set as given.
      ASSERT_EQ(
          chown(local(file()), layout.fileOwner ? layout.fileOwner : geteuid(), layout.fileGroup),
          0);
    }
    if (!layout.folderIsLink) {
      ASSERT_EQ(chmod(local(folder()), layout.folderMode), 0);
      ASSERT_EQ(chown(local(folder()), layout.folderOwner ? layout.folderOwner : geteuid(), 0), 0);
    }
  }

  QString folder() const { return m_root.filePath(QStringLiteral("dt")); }
  QString file() const { return QDir(folder()).filePath(QStringLiteral("dt.ini")); }
  // The POSIX calls need the path in the local file-name encoding.
  static QByteArray local(const QString& path) { return QFile::encodeName(path); }

  static inline const QByteArray kContent = "[DT]\r\nSTNO=001\r\n";
  QTemporaryDir m_root;

 private:
  static int chmod(const QByteArray& path, mode_t mode) { return ::chmod(path.constData(), mode); }
  static int chown(const QByteArray& path, uid_t owner, gid_t group) {
    // lchown changes a symbolic link itself rather than its target; on a regular file it acts like
    // chown.
    return ::lchown(path.constData(), owner, group);
  }
  static int symlink(const QByteArray& target, const QByteArray& link) {
    return ::symlink(target.constData(), link.constData());
  }
};

TEST_F(ConfigTrustTest, OnlyAFolderAndFileNobodyElseCanChangeAreReadAndWritten) {
  // A group-readable file (0640) with a foreign group is still trusted. A fault needs write rights
  // for group or others, a foreign owner or a link; a world-writable folder is refused even with
  // the sticky bit.
  const TrustCase cases[] = {
      {"private folder and file", {}, nullptr, false, false},
      {"service: root's folder, file readable by the service's group",
       {0755, 0, false, 0640, 0, kStranger, false},
       nullptr,
       false,
       false},
      {"file readable by every user", {0755, 0, false, 0644}, nullptr, false, true},
      {"folder writable by its group", {0770}, "群組或其他使用者", true, false},
      {"folder writable by everyone, sticky", {01777}, "群組或其他使用者", true, false},
      {"folder of another user", {0700, kStranger}, "擁有者", true, false},
      {"folder is a symbolic link", {0700, 0, true}, "符號連結", true, false},
      {"file writable by its group", {0700, 0, false, 0620}, "群組或其他使用者", false, false},
      {"file writable by everyone", {0700, 0, false, 0666}, "群組或其他使用者", false, true},
      {"file of another user", {0700, 0, false, 0600, kStranger}, "擁有者", false, false},
      {"file is a symbolic link", {0700, 0, false, 0600, 0, 0, true}, "符號連結", false, false},
  };
  for (const TrustCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty root so that links and modes of the previous case do not
    // carry over.
    ASSERT_TRUE(QDir(m_root.path()).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(m_root.path()));
    build(c.layout);
    // An ASSERT inside build only returns from build, so the test has to stop here when one
    // failed.
    if (HasFatalFailure()) return;
    EXPECT_EQ(configReadableByAll(file()), c.readableByAll);
    if (c.problem == nullptr) {
      EXPECT_EQ(readSettings(file()).stno, QStringLiteral("001"));
      IniFile::writeString(file(), QStringLiteral("DT"), QStringLiteral("STNO"),
                           QStringLiteral("002"));
      EXPECT_EQ(readSettings(file()).stno, QStringLiteral("002"));
      // A rewrite by the program leaves the file readable by its owner alone.
      EXPECT_EQ(QFile::permissions(file()) & ~(QFile::ReadUser | QFile::WriteUser),
                QFile::ReadOwner | QFile::WriteOwner);
      continue;
    }
    const QString atFault = c.folderAtFault ? folder() : file();
    try {
      readSettings(file());
      ADD_FAILURE() << "read";
    } catch (const ConfigError& e) {
      // The message shows the path with native separators, so the expected path is converted the
      // same way.
      EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(atFault))) << e.what();
      EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.problem))) << e.what();
    }
    EXPECT_THROW(IniFile::writeString(file(), QStringLiteral("DT"), QStringLiteral("STNO"),
                                      QStringLiteral("002")),
                 ConfigError);
    // A refused write must leave the original bytes in place.
    EXPECT_EQ(readBytes(file()), kContent);
    if (c.folderAtFault) {
      const QString fresh = QDir(folder()).filePath(QStringLiteral("new.ini"));
      // A folder at fault must also block creating a fresh file in it, and no file may appear.
      EXPECT_THROW(IniFile::create(fresh, {}), ConfigError);
      EXPECT_FALSE(QFile::exists(fresh));
    }
  }
}

}  // namespace
}  // namespace dt::config
