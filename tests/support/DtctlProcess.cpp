#include "support/DtctlProcess.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QProcess>

namespace dt::test {

DtctlOutcome runDtctl(const QStringList& args, const QString& tmpDir, int guardMs) {
  QProcess p;
  if (!tmpDir.isEmpty()) {
    QDir().mkpath(tmpDir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), tmpDir);
    p.setProcessEnvironment(env);
  }
  p.start(QStringLiteral(DT_DTCTL_PATH), args);
  DtctlOutcome r;
  if (!p.waitForFinished(guardMs)) {
    ADD_FAILURE() << "dtctl did not finish: " << p.errorString().toStdString();
    p.kill();
    p.waitForFinished();
    return r;
  }
  r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = QString::fromUtf8(p.readAllStandardOutput());
  r.err = QString::fromUtf8(p.readAllStandardError());
  return r;
}

}  // namespace dt::test
