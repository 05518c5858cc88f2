#pragma once

#include "db/Connection.h"

namespace dt::db {

// Defers the disk sync of a connection's commits while it lives (CommitSync::Deferred) and
// brings every commit made in between to the disk when it ends, however its scope is left.
// Many small commits in a row then cost one sync instead of one each.
class DeferredCommitSync {
 public:
  explicit DeferredCommitSync(Connection& connection);
  // Returns to waiting for the disk unless finish() did; an error then is left unreported.
  ~DeferredCommitSync();
  DeferredCommitSync(const DeferredCommitSync&) = delete;
  DeferredCommitSync& operator=(const DeferredCommitSync&) = delete;

  // Returns to waiting for the disk now. Throws DbError when the commits cannot be brought
  // to the disk; commits wait for the disk again all the same.
  void finish();

 private:
  Connection& m_connection;
  bool m_deferred = false;
};

}  // namespace dt::db
