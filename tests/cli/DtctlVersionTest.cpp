#include "support/DtctlProcess.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

// dtctl --version names the version of the project it was built from and, in a clone, the
// commit; administrators and bug reports quote it.
namespace {

// The version in the project() line of the top-level CMakeLists.txt.
QString projectVersion() {
  QFile lists(QStringLiteral(DT_SOURCE_DIR "/CMakeLists.txt"));
  if (!lists.open(QIODevice::ReadOnly)) return {};
  const QRegularExpression line(QStringLiteral(R"(project\([^)]*VERSION\s+([0-9.]+))"));
  return line.match(QString::fromUtf8(lists.readAll())).captured(1);
}

// True when `commit` names a commit of the source tree's repository.
bool isCommitOfSourceTree(const QString& commit) {
  QProcess git;
  git.setWorkingDirectory(QStringLiteral(DT_SOURCE_DIR));
  git.start(QStringLiteral("git"), {QStringLiteral("cat-file"), QStringLiteral("-e"),
                                    commit + QStringLiteral("^{commit}")});
  return git.waitForFinished(30000) && git.exitStatus() == QProcess::NormalExit &&
         git.exitCode() == 0;
}

TEST(DtctlVersion, NamesTheProjectVersionAndTheCommitOnOneLine) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString version = projectVersion();
  ASSERT_FALSE(version.isEmpty());
  // The option wins wherever --config stands, and needs no configuration file.
  for (const QStringList& args :
       {QStringList{QStringLiteral("--version")},
        QStringList{QStringLiteral("--config"), dir.filePath(QStringLiteral("none.ini")),
                    QStringLiteral("--version")}}) {
    const dt::test::DtctlOutcome outcome = dt::test::runDtctl(args, dir.filePath("tmp"));
    EXPECT_EQ(outcome.exitCode, 0) << args.join(' ').toStdString();
    EXPECT_TRUE(outcome.err.isEmpty()) << outcome.err.toStdString();
    const QRegularExpression shape(
        QStringLiteral(R"(^dtctl ([0-9.]+)(?: \(commit ([0-9a-f]{7,})(?:-dirty)?\))?\n$)"));
    const QRegularExpressionMatch match = shape.match(outcome.out);
    ASSERT_TRUE(match.hasMatch()) << outcome.out.toStdString();
    EXPECT_EQ(match.captured(1), version);
    if (QFile::exists(QStringLiteral(DT_SOURCE_DIR "/.git"))) {
      EXPECT_TRUE(isCommitOfSourceTree(match.captured(2))) << outcome.out.toStdString();
    }
  }
}

TEST(DtctlVersion, HelpNamesTheOption) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const dt::test::DtctlOutcome help =
      dt::test::runDtctl({QStringLiteral("--help")}, dir.filePath("tmp"));
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(help.out.contains(QStringLiteral("\n  --version ")));
}

}  // namespace
