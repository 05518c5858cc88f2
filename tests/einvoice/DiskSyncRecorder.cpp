#include "einvoice/DiskSyncRecorder.h"

#include <dlfcn.h>
#include <unistd.h>

#include <QFileInfo>
#include <utility>

namespace dt::einvoice::test {
namespace {

std::function<void(const QString&)>* g_onSync = nullptr;

void report(int fd) {
  if (g_onSync == nullptr) return;
  (*g_onSync)(QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(fd)).symLinkTarget());
}

using SyncCall = int (*)(int);

SyncCall next(const char* name) { return reinterpret_cast<SyncCall>(dlsym(RTLD_NEXT, name)); }

}  // namespace

DiskSyncRecorder::DiskSyncRecorder(std::function<void(const QString& path)> onSync) {
  g_onSync = new std::function<void(const QString&)>(std::move(onSync));
}

DiskSyncRecorder::~DiskSyncRecorder() {
  delete g_onSync;
  g_onSync = nullptr;
}

}  // namespace dt::einvoice::test

extern "C" int fsync(int fd) {
  static const auto real = dt::einvoice::test::next("fsync");
  dt::einvoice::test::report(fd);
  return real(fd);
}

extern "C" int fdatasync(int fd) {
  static const auto real = dt::einvoice::test::next("fdatasync");
  dt::einvoice::test::report(fd);
  return real(fd);
}
