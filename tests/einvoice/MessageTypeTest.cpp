#include "einvoice/MessageType.h"

#include <gtest/gtest.h>

namespace dt::einvoice {
namespace {

TEST(MessageType, NamesUnderBothVersions) {
  struct Case {
    MessageType type;
    const char *v31, *v41, *root;
  };
  const Case cases[] = {
      {MessageType::C0401, "C0401", "F0401", "Invoice"},
      {MessageType::C0501, "C0501", "F0501", "CancelInvoice"},
      {MessageType::C0701, "C0701", "F0701", "VoidInvoice"},
      {MessageType::D0401, "D0401", "G0401", "Allowance"},
      {MessageType::D0501, "D0501", "G0501", "CancelAllowance"},
  };
  for (const Case& c : cases) {
    const QString v31 = QLatin1String(c.v31);
    const QString v41 = QLatin1String(c.v41);
    EXPECT_EQ(typeText(c.type), v31);
    EXPECT_EQ(typeText(c.type, MigVersion::V41), v41);
    EXPECT_EQ(rootElementName(c.type), QLatin1String(c.root));
    EXPECT_EQ(namespaceUri(c.type, MigVersion::V31),
              QStringLiteral("urn:GEINV:eInvoiceMessage:") + v31 + QStringLiteral(":3.1"));
    EXPECT_EQ(schemaLocationValue(c.type, MigVersion::V31),
              QStringLiteral("urn:GEINV:eInvoiceMessage:") + v31 + QStringLiteral(":3.1 ") + v31 +
                  QStringLiteral(".xsd"));
    EXPECT_EQ(schemaLocationValue(c.type, MigVersion::V41),
              QStringLiteral("urn:GEINV:eInvoiceMessage:") + v41 + QStringLiteral(":4.1 ") + v41 +
                  QStringLiteral(".xsd"));
  }
}

TEST(MessageType, UnknownVersions) {
  EXPECT_EQ(parseMigVersion(QStringLiteral(" 4.1 ")), MigVersion::V41);
  EXPECT_EQ(parseMigVersion(QStringLiteral("3.1")), MigVersion::V31);
  EXPECT_EQ(parseMigVersion(QStringLiteral("4.0")), std::nullopt);
  EXPECT_EQ(parseMigVersion(QString()), std::nullopt);
  EXPECT_EQ(versionText(MigVersion::V41), QStringLiteral("4.1"));
}

}  // namespace
}  // namespace dt::einvoice
