#pragma once

#include <QString>
#include <functional>

namespace dt::einvoice::test {

// While one of these lives, every fsync and fdatasync of the test program (ours and the
// database engine's) is reported with the path of the file or folder it flushed, then done
// as usual. The test program defines both calls, so they are seen even where a library
// makes them.
class DiskSyncRecorder {
 public:
  explicit DiskSyncRecorder(std::function<void(const QString& path)> onSync);
  ~DiskSyncRecorder();
  DiskSyncRecorder(const DiskSyncRecorder&) = delete;
  DiskSyncRecorder& operator=(const DiskSyncRecorder&) = delete;
};

}  // namespace dt::einvoice::test
