#include "upload/ArchiveError.h"
#include "upload/UploadArchive.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

namespace dt::upload {
namespace {

QByteArray bytesOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// A waiting file and a BAK directory; the day's directory is made here, or is a link to a
// directory on another file system (where a rename cannot go and the copy must serve).
class UploadArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("SRC")));
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("BAK")));
    m_waiting = m_dir.filePath(QStringLiteral("SRC/a_AB00000001_1.xml"));
    write(m_waiting, "sent");
  }
  QString bak() const { return m_dir.filePath(QStringLiteral("BAK")); }
  QString archivedPath() const { return bak() + QStringLiteral("/20170131/a_AB00000001_1.xml"); }

  QTemporaryDir m_dir;
  QString m_waiting;
};

TEST_F(UploadArchiveTest, MovesTheFileAndReplacesAnEarlierCopy) {
  struct Case {
    const char* name;
    bool otherFileSystem;
    bool earlierCopy;
  };
  const Case cases[] = {
      {"new day directory", false, false},
      {"earlier copy replaced", false, true},
      {"other file system", true, false},
      {"other file system, earlier copy replaced", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir other(QStringLiteral("/dev/shm/dt-archive-XXXXXX"));
    if (c.otherFileSystem) {
      ASSERT_TRUE(other.isValid());
      ASSERT_TRUE(QFile::link(other.path(), bak() + QStringLiteral("/20170131")));
    }
    if (c.earlierCopy) {
      QDir(bak()).mkdir(QStringLiteral("20170131"));
      write(archivedPath(), "an older and longer copy");
    }
    write(m_waiting, "sent");
    archiveSentFile(m_waiting, bak(), QStringLiteral("20170131"));
    EXPECT_FALSE(QFileInfo::exists(m_waiting));
    EXPECT_EQ(bytesOf(archivedPath()), QByteArray("sent"));
    QFile::remove(archivedPath());
    QFile::remove(bak() + QStringLiteral("/20170131"));
    QDir(bak()).rmdir(QStringLiteral("20170131"));
  }
}

TEST_F(UploadArchiveTest, LeavesTheFileWaitingWhenItCannotBeArchived) {
  struct Case {
    const char* name;
    std::function<void(const QString& bak)> arrange;
  };
  const Case cases[] = {
      {"BAK missing", [](const QString& b) { ASSERT_TRUE(QDir(b).removeRecursively()); }},
      {"a directory in the way",
       [](const QString& b) {
         ASSERT_TRUE(QDir(b).mkpath(QStringLiteral("20170131/a_AB00000001_1.xml")));
       }},
      {"the day is a file", [](const QString& b) { write(b + "/20170131", "x"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(bak()).removeRecursively();
    QDir().mkpath(bak());
    c.arrange(bak());
    EXPECT_THROW(archiveSentFile(m_waiting, bak(), QStringLiteral("20170131")), ArchiveError);
    EXPECT_EQ(bytesOf(m_waiting), QByteArray("sent"));
  }
}

}  // namespace
}  // namespace dt::upload
