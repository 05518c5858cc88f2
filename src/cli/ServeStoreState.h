#pragma once

#include "scheduler/StoreStatusWatch.h"

#include <QString>

namespace dt::cli {

class ServeLog;

// The store's state as lines of `dtctl serve`: one line for the first state read and one
// whenever it changes, never at every reading, e.g.
// "store state: WARNING (C0401 AB00000012 deadline 2026-12-13 23:59:59, 5.2 h left)".
// WARNING is a warning line, LATE an error line, OK an ordinary one. A reading that failed
// prints nothing: the connection's own lines say what is wrong with the database.
class ServeStoreState : public scheduler::StoreStatusListener {
 public:
  explicit ServeStoreState(ServeLog& log) : m_log(log) {}

  void storeStatusRead(const scheduler::StoreStatusReading& reading) override;

 private:
  ServeLog& m_log;
};

}  // namespace dt::cli
