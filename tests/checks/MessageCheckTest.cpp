#include "checks/MessageCheck.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace dt::checks {
namespace {

QByteArray expectedDocument(const char* name) {
  QFile f(QStringLiteral(DT_SOURCE_DIR "/tests/einvoice/expected/") + QLatin1String(name));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QString kSchemas = QStringLiteral(DT_SOURCE_DIR "/schemas");

struct DocumentCase {
  const char* type;
  const char* file;
};

// The documents the builders make from valid rows pass, in both versions.
TEST(MessageCheck, ValidDocumentsPass) {
  const DocumentCase cases[] = {{"C0401", "C0401_consumer.xml"}, {"F0401", "F0401_consumer.xml"},
                                {"C0501", "C0501_consumer.xml"}, {"F0701", "F0701_business.xml"},
                                {"D0401", "D0401_twolines.xml"}, {"G0501", "G0501_noremark.xml"}};
  for (const DocumentCase& c : cases) {
    SCOPED_TRACE(c.file);
    const MessageCheck check(QLatin1String(c.type), kSchemas);
    ASSERT_TRUE(check.ready()) << check.loadError().toStdString();
    const QByteArray document = expectedDocument(c.file);
    ASSERT_FALSE(document.isEmpty());
    const auto findings = check.check(document);
    EXPECT_TRUE(findings.empty()) << findings.front().rule.toStdString() << " "
                                  << findings.front().message.toStdString();
  }
}

// The first element the schema refuses is named with its value and the schema's message.
TEST(MessageCheck, ASchemaFaultNamesTheElementAndTheSchemasMessage) {
  const MessageCheck check(QStringLiteral("F0401"), kSchemas);
  QByteArray document = expectedDocument("F0401_consumer.xml");
  document.replace(QByteArray("<RandomNumber>1"), QByteArray("<RandomNumber>X"));
  const auto findings = check.check(document);
  ASSERT_FALSE(findings.empty());
  EXPECT_EQ(findings[0].rule, QStringLiteral("schema"));
  EXPECT_EQ(findings[0].element, QStringLiteral("RandomNumber"));
  EXPECT_TRUE(findings[0].value.startsWith(QLatin1Char('X')));
  EXPECT_TRUE(findings[0].message.contains(QStringLiteral("pattern")))
      << findings[0].message.toStdString();
  EXPECT_FALSE(findings[0].message.startsWith(QStringLiteral("Element")))
      << "the element is named apart";
  EXPECT_EQ(findings[0].certainty, Certainty::Certain);
}

TEST(MessageCheck, AMissingElementAndBrokenXmlAreRefused) {
  const MessageCheck check(QStringLiteral("C0501"), kSchemas);
  QByteArray document = expectedDocument("C0501_consumer.xml");
  const QByteArray withoutSeller =
      QByteArray(document).replace(QByteArray("<SellerId>12345675</SellerId>"), QByteArray());
  ASSERT_NE(withoutSeller, document);
  EXPECT_EQ(check.check(withoutSeller).at(0).rule, QStringLiteral("schema"));
  EXPECT_EQ(check.check(document.left(document.size() / 2)).at(0).rule, QStringLiteral("xml"));
}

TEST(MessageCheck, WithoutItsSchemaTheCheckIsNotReady) {
  QTemporaryDir empty;
  const MessageCheck check(QStringLiteral("C0401"), empty.path());
  EXPECT_FALSE(check.ready());
  EXPECT_EQ(check.loadError(), QStringLiteral("找不到C0401結構描述檔"));
  const auto findings = check.check(expectedDocument("C0401_consumer.xml"));
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].certainty, Certainty::Certain);
}

// The environment names another folder of schemas; the project's copy is found otherwise.
TEST(MessageCheck, SchemaFilesFollowTheVersion) {
  EXPECT_EQ(schemaFile(QStringLiteral("/s"), QStringLiteral("C0401")),
            QStringLiteral("/s/mig31/C0401.xsd"));
  EXPECT_EQ(schemaFile(QStringLiteral("/s"), QStringLiteral("G0501")),
            QStringLiteral("/s/mig41/v41/G0501.xsd"));
}

}  // namespace
}  // namespace dt::checks
