#pragma once

#include <QString>
#include <QStringList>

namespace dt::test {

// How a dtctl process ended: its exit status (-1 when it crashed or never finished) and
// what it printed.
struct DtctlOutcome {
  int exitCode = -1;
  QString out;
  QString err;
};

// Runs the dtctl of this build with `args` to its end. A non-empty `tmpDir` becomes its
// TMPDIR (made when missing), so the default configuration location lies there and nothing
// is made in the real home. A process that does not finish within the guard fails the test.
DtctlOutcome runDtctl(const QStringList& args, const QString& tmpDir = QString(),
                      int guardMs = 120000);

}  // namespace dt::test
