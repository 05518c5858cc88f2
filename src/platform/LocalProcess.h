#pragma once

#include <QString>

namespace dt::platform {

// A process of this computer as another process can recognise it later: the computer's
// host name, the process number and a mark of when the process started. The mark tells a
// process apart from a later one that the system gave the same number; it is empty where
// the system does not say.
struct LocalProcess {
  QString host;
  qint64 pid = 0;
  QString startMark;
};

// This process.
LocalProcess currentProcess();

// The start mark of process `pid` of this computer; empty when there is no such process or
// the system does not say (Linux: the start time in field 22 of /proc/<pid>/stat).
QString processStartMark(qint64 pid);

// Whether process `pid` of this computer still runs and, when `startMark` is given and
// the system tells the running one's, is still the process that had that mark. A process
// that runs under another user counts as running.
bool isProcessRunning(qint64 pid, const QString& startMark);

}  // namespace dt::platform
