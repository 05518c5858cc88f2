// Deferring the disk sync of commits: on the embedded engine's write-ahead log, commits made
// while a DeferredCommitSync lives skip their sync, and its end brings them to the disk with
// one sync of the log, however its scope is left. Syncs are counted on SQLite's own file
// system with its sync wrapped.
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/DeferredCommitSync.h"
#include "fixtures/PosFixture.h"
#include "support/FakeServer.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QTemporaryDir>
#include <stdexcept>
#include <utility>

namespace dt::db::test {
namespace {

// Made the default file system of SQLite while it lives: the usual one, with the syncs of
// write-ahead logs counted.
class LogSyncCounter {
 public:
  LogSyncCounter() {
    s_real = sqlite3_vfs_find(nullptr);
    m_vfs = *s_real;
    m_vfs.zName = "log-sync-counter";
    m_vfs.xOpen = &open;
    s_syncs = 0;
    sqlite3_vfs_register(&m_vfs, 1);
  }
  ~LogSyncCounter() {
    sqlite3_vfs_unregister(&m_vfs);
    sqlite3_vfs_register(s_real, 1);
  }
  LogSyncCounter(const LogSyncCounter&) = delete;
  LogSyncCounter& operator=(const LogSyncCounter&) = delete;

  // Syncs of a log since the last call.
  static int take() { return std::exchange(s_syncs, 0); }

 private:
  static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* out) {
    const int rc = s_real->xOpen(s_real, name, file, flags, out);
    if (rc == SQLITE_OK && file->pMethods && (flags & SQLITE_OPEN_WAL)) {
      s_methods = *file->pMethods;
      s_realSync = file->pMethods->xSync;
      s_methods.xSync = &sync;
      file->pMethods = &s_methods;
    }
    return rc;
  }
  static int sync(sqlite3_file* file, int flags) {
    ++s_syncs;
    return s_realSync(file, flags);
  }

  sqlite3_vfs m_vfs{};
  static inline sqlite3_vfs* s_real = nullptr;
  static inline sqlite3_io_methods s_methods{};
  static inline int (*s_realSync)(sqlite3_file*, int) = nullptr;
  static inline int s_syncs = 0;
};

class DeferredCommitSyncTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_db.open();
    m_db.execute(QStringLiteral("create table t (a int)"));
  }

  void insertRows(int count) {
    for (int i = 0; i < count; ++i) m_db.execute(QStringLiteral("insert into t values (?)"), {i});
  }

  QTemporaryDir m_dir;
  LogSyncCounter m_syncs;
  Connection m_db{fixtures::embeddedSettings(m_dir.filePath(QStringLiteral("local.db")))};
};

TEST_F(DeferredCommitSyncTest, CommitsInsideCostOneSyncOfTheLogAtTheEnd) {
  LogSyncCounter::take();
  insertRows(3);
  EXPECT_GE(LogSyncCounter::take(), 3) << "every commit waits for the disk by default";
  {
    DeferredCommitSync deferred(m_db);
    EXPECT_EQ(m_db.commitSync(), CommitSync::Deferred);
    insertRows(20);
    EXPECT_EQ(LogSyncCounter::take(), 0);
    deferred.finish();
    EXPECT_EQ(m_db.commitSync(), CommitSync::WaitForDisk);
    EXPECT_EQ(LogSyncCounter::take(), 1);
  }
  EXPECT_EQ(LogSyncCounter::take(), 0) << "finished once";
  insertRows(2);
  EXPECT_GE(LogSyncCounter::take(), 2) << "commits wait for the disk again";
  Rowset count = m_db.query(QStringLiteral("select count(*) from t"));
  count.first();
  EXPECT_EQ(count.value(0).toInt(), 25);
}

TEST_F(DeferredCommitSyncTest, AScopeLeftByAnErrorStillSyncsAndWaitsForTheDiskAgain) {
  try {
    DeferredCommitSync deferred(m_db);
    insertRows(5);
    LogSyncCounter::take();
    throw std::runtime_error("the run failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(m_db.commitSync(), CommitSync::WaitForDisk);
  EXPECT_EQ(LogSyncCounter::take(), 1);
}

TEST_F(DeferredCommitSyncTest, AConnectionClosedInsideEndsTheScopeQuietly) {
  {
    DeferredCommitSync deferred(m_db);
    insertRows(1);
    m_db.close();
  }
  EXPECT_EQ(m_db.commitSync(), CommitSync::WaitForDisk);
  m_db.open();
  EXPECT_EQ(m_db.commitSync(), CommitSync::WaitForDisk) << "a new connection waits for the disk";
  Rowset count = m_db.query(QStringLiteral("select count(*) from t"));
  count.first();
  EXPECT_EQ(count.value(0).toInt(), 1);
}

// Where commits cannot defer safely (no write-ahead log) or the server decides (ODBC, here a
// scripted server), they keep waiting for the disk.
TEST(DeferredCommitSyncElsewhereTest, EnginesWithoutAWriteAheadLogKeepWaitingForTheDisk) {
  Connection memory(fixtures::embeddedSettings(QStringLiteral(":memory:")));
  memory.open();
  Connection scripted;
  scripted.open(std::make_unique<dt::test::FakeBackend>(std::make_shared<dt::test::FakeServer>()));
  for (Connection* db : {&memory, &scripted}) {
    DeferredCommitSync deferred(*db);
    EXPECT_EQ(db->commitSync(), CommitSync::WaitForDisk);
    deferred.finish();
    EXPECT_EQ(db->commitSync(), CommitSync::WaitForDisk);
  }
}

TEST(DeferredCommitSyncElsewhereTest, AClosedConnectionIsRefused) {
  Connection closed;
  EXPECT_THROW(DeferredCommitSync deferred(closed), DbError);
}

}  // namespace
}  // namespace dt::db::test
