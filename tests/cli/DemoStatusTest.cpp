// The demo store out of the box, as scripts/demo runs it: made for today, every export once,
// the upload to a loopback FTP server, then `dtctl status`. Everything that can go reaches
// the server; the two refused invoices remain, one past its deadline and one due today, and
// the one refused for its buyer's tax ID, far from its deadline. The three that break a
// warning rule go with a warning row each.
#include "support/DtctlProcess.h"
#include "support/FtpServerFixture.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

using Outcome = dt::test::DtctlOutcome;

class DemoStatus : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    for (const char* type : {"F0401", "F0501", "F0701", "G0401", "G0501"}) {
      m_server.makeDir(QStringLiteral("einvoice/%1/SRC").arg(QLatin1String(type)));
    }
  }

  Outcome dtctl(const QStringList& args) {
    return dt::test::runDtctl(QStringList{QStringLiteral("--config"), config()} + args,
                              m_dir.filePath(QStringLiteral("tmp")));
  }
  QString store() const { return m_dir.filePath(QStringLiteral("store")); }
  QString config() const { return store() + QStringLiteral("/dt.ini"); }

  QTemporaryDir m_dir;
  dt::test::FtpServerFixture m_server{QStringLiteral("demo"), QStringLiteral("demo")};
};

TEST_F(DemoStatus, AfterEveryTaskTheStatusShowsOneLateAndOneNearItem) {
  const Outcome made = dt::test::runDtctl({QStringLiteral("demo"), QStringLiteral("--ftp-port"),
                                           QString::number(m_server.port()), store()},
                                          m_dir.filePath(QStringLiteral("tmp")));
  ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
  // The invoice the checks refuse is a document-log error row, which the run reports as the
  // task's failure: one line, and nothing else. The three warnings are no failure.
  const Outcome invoiceRun = dtctl({QStringLiteral("run"), QStringLiteral("INVC0401")});
  EXPECT_EQ(invoiceRun.exitCode, 1);
  const QStringList failures = invoiceRun.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(failures.size(), 1) << invoiceRun.err.toStdString();
  EXPECT_TRUE(failures[0].contains(QStringLiteral("QM30150297: F0401 QM30150297 Identifier")))
      << failures[0].toStdString();
  for (const char* code : {"INVC0501", "INVC0701", "INVD0401", "INVD0501"}) {
    // A record refused for its key is no failure of the task.
    const Outcome run = dtctl({QStringLiteral("run"), QString::fromLatin1(code)});
    EXPECT_EQ(run.exitCode, 0) << code << run.err.toStdString();
  }
  const Outcome upload = dtctl({QStringLiteral("run"), QStringLiteral("INVUPLOAD")});
  ASSERT_EQ(upload.exitCode, 0) << upload.err.toStdString();

  const Outcome status = dtctl({QStringLiteral("status"), QStringLiteral("--json")});
  EXPECT_EQ(status.exitCode, 2) << status.out.toStdString() << status.err.toStdString();
  const QJsonObject json = QJsonDocument::fromJson(status.out.toUtf8()).object();
  EXPECT_EQ(json.value(QStringLiteral("state")).toString(), QStringLiteral("LATE"));
  EXPECT_EQ(json.value(QStringLiteral("mig")).toString(), QStringLiteral("4.1"));
  // Two reasons: the late invoice, the near cancellation; no other warning.
  EXPECT_EQ(json.value(QStringLiteral("reasons")).toArray().size(), 2) << status.out.toStdString();
  const QJsonObject types = json.value(QStringLiteral("types")).toObject();

  // The two failing keys and the business buyer whose tax ID fails, issued on the last day and
  // still days from its deadline: the oldest remains the late one.
  const QJsonObject invoices = types.value(QStringLiteral("F0401")).toObject();
  EXPECT_EQ(invoices.value(QStringLiteral("refused")).toInt(), 3);
  const QJsonObject late = invoices.value(QStringLiteral("oldest")).toObject();
  EXPECT_EQ(late.value(QStringLiteral("invoice")).toString(), QStringLiteral("QM30150001"));
  EXPECT_EQ(late.value(QStringLiteral("buyer")).toString(), QStringLiteral("consumer"));
  EXPECT_LT(late.value(QStringLiteral("hours_left")).toDouble(), 0.0);

  const QJsonObject cancellations = types.value(QStringLiteral("F0501")).toObject();
  EXPECT_EQ(cancellations.value(QStringLiteral("refused")).toInt(), 1);
  EXPECT_EQ(cancellations.value(QStringLiteral("waiting")).toInt(), 0);
  const QJsonObject near = cancellations.value(QStringLiteral("oldest")).toObject();
  EXPECT_EQ(near.value(QStringLiteral("invoice")).toString(), QStringLiteral("QM30150002"));
  const double hours = near.value(QStringLiteral("hours_left")).toDouble();
  EXPECT_GE(hours, 0.0);
  EXPECT_LT(hours, 24.0);

  // Everything else went: nothing left in SRC, every upload confirmed, the allowances and
  // their cancellations with nothing due.
  for (auto it = types.begin(); it != types.end(); ++it) {
    const QJsonObject type = it.value().toObject();
    EXPECT_EQ(type.value(QStringLiteral("written")).toInt(), 0) << it.key().toStdString();
    EXPECT_EQ(type.value(QStringLiteral("unconfirmed")).toInt(), 0) << it.key().toStdString();
    EXPECT_GT(type.value(QStringLiteral("uploaded_7days")).toInt(), 0) << it.key().toStdString();
  }
  for (const char* type : {"G0401", "G0501"}) {
    EXPECT_TRUE(
        types.value(QLatin1String(type)).toObject().value(QStringLiteral("oldest")).isNull())
        << type;
  }
}

}  // namespace
