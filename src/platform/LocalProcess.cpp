#include "platform/LocalProcess.h"

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/types.h>
#include <cerrno>
#include <csignal>
#endif

namespace dt::platform {

LocalProcess currentProcess() {
  LocalProcess self;
  self.host = QSysInfo::machineHostName();
  self.pid = QCoreApplication::applicationPid();
  self.startMark = processStartMark(self.pid);
  return self;
}

QString processStartMark(qint64 pid) {
  if (pid <= 0) return {};
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return {};
  const QByteArray line = stat.readAll();
  // The program name in field 2 stands in parentheses and may hold blanks of its own; the
  // start time is the 20th field after it.
  const qsizetype nameEnd = line.lastIndexOf(')');
  if (nameEnd < 0) return {};
  const QList<QByteArray> fields = line.mid(nameEnd + 1).simplified().split(' ');
  constexpr int kStartTimeAfterName = 19;
  if (fields.size() <= kStartTimeAfterName) return {};
  return QString::fromLatin1(fields.at(kStartTimeAfterName));
}

bool isProcessRunning(qint64 pid, const QString& startMark) {
  if (pid <= 0) return false;
#ifdef _WIN32
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
  if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
  const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  if (!running) return false;
#else
  if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return false;
#endif
  if (startMark.isEmpty()) return true;
  const QString now = processStartMark(pid);
  return now.isEmpty() || now == startMark;
}

}  // namespace dt::platform
