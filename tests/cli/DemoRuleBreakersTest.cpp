// The demo store's sales that break a field rule on purpose: `dtctl demo` lists them, and
// `dtctl check` on the store finds exactly those, besides the two failing keys.
#include "support/DtctlProcess.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>

namespace {

using Outcome = dt::test::DtctlOutcome;

TEST(DemoRuleBreakers, TheDemoListsThemAndTheCheckFindsExactlyThem) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString tmp = dir.filePath(QStringLiteral("tmp"));
  QDir().mkpath(tmp);
  const QString store = dir.filePath(QStringLiteral("store"));
  const Outcome made = dt::test::runDtctl(
      {QStringLiteral("demo"), QStringLiteral("--date"), QStringLiteral("2024-03-15"), store}, tmp);
  ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
  for (const char* line :
       {"    QM30150297  buyer-id        refused  a business buyer whose tax ID 53212538",
        "    QM30150298  printed-carrier warning  printed, and kept on a mobile barcode",
        "    QM30150299  line-amount     warning  its first line's amount is 10 more",
        "    QM30150300  mobile-barcode  warning  a mobile barcode with small letters"}) {
    EXPECT_TRUE(made.out.contains(QString::fromUtf8(line))) << line << "\n"
                                                            << made.out.toStdString();
  }

  const Outcome check =
      dt::test::runDtctl({QStringLiteral("--config"), store + QStringLiteral("/dt.ini"),
                          QStringLiteral("check"), QStringLiteral("--json")},
                         tmp);
  EXPECT_EQ(check.exitCode, 1) << check.err.toStdString();
  QSet<QString> problems;
  QJsonObject summary;
  for (const QString& line : check.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    const QJsonObject o = QJsonDocument::fromJson(line.toUtf8()).object();
    if (o.contains(QStringLiteral("summary"))) {
      summary = o.value(QStringLiteral("summary")).toObject();
      continue;
    }
    problems.insert(QStringList{
        o.value(QStringLiteral("type")).toString(), o.value(QStringLiteral("invoice")).toString(),
        o.value(QStringLiteral("rule")).toString(), o.value(QStringLiteral("severity")).toString()}
                        .join(QLatin1Char(' ')));
  }
  const QSet<QString> expected = {
      QStringLiteral("F0401 QM30150001 invoice-key refuse"),
      QStringLiteral("F0401 QM30150002 invoice-key refuse"),
      QStringLiteral("F0501 QM30150002 invoice-key refuse"),
      QStringLiteral("F0401 QM30150297 buyer-id refuse"),
      QStringLiteral("F0401 QM30150298 printed-carrier warning"),
      QStringLiteral("F0401 QM30150299 line-amount warning"),
      QStringLiteral("F0401 QM30150300 mobile-barcode warning"),
  };
  EXPECT_EQ(problems, expected) << check.out.toStdString();
  const QJsonObject invoices = summary.value(QStringLiteral("F0401")).toObject();
  EXPECT_EQ(invoices.value(QStringLiteral("refuse")).toInt(), 3) << check.out.toStdString();
  EXPECT_EQ(invoices.value(QStringLiteral("warning")).toInt(), 3) << check.out.toStdString();
}

}  // namespace
