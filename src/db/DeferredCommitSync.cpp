#include "db/DeferredCommitSync.h"

#include "db/DbError.h"

namespace dt::db {

DeferredCommitSync::DeferredCommitSync(Connection& connection) : m_connection(connection) {
  m_connection.setCommitSync(CommitSync::Deferred);
  m_deferred = true;
}

DeferredCommitSync::~DeferredCommitSync() {
  try {
    finish();
  } catch (const DbError&) {
    // Already leaving on another error, or the connection is gone: nothing more to do here.
  }
}

void DeferredCommitSync::finish() {
  if (!m_deferred) return;
  m_deferred = false;
  if (m_connection.isOpen()) m_connection.setCommitSync(CommitSync::WaitForDisk);
}

}  // namespace dt::db
