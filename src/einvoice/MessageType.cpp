#include "einvoice/MessageType.h"

namespace dt::einvoice {

namespace {

struct TypeNames {
  const char* v31;
  const char* v41;
  const char* root;
};

TypeNames namesOf(MessageType type) {
  switch (type) {
    case MessageType::C0401:
      return {"C0401", "F0401", "Invoice"};
    case MessageType::C0501:
      return {"C0501", "F0501", "CancelInvoice"};
    case MessageType::C0701:
      return {"C0701", "F0701", "VoidInvoice"};
    case MessageType::D0401:
      return {"D0401", "G0401", "Allowance"};
    case MessageType::D0501:
      return {"D0501", "G0501", "CancelAllowance"};
  }
  return {"", "", ""};
}

}  // namespace

QString typeText(MessageType type, MigVersion version) {
  const TypeNames n = namesOf(type);
  return QString::fromLatin1(version == MigVersion::V41 ? n.v41 : n.v31);
}

QString versionText(MigVersion version) {
  return version == MigVersion::V41 ? QStringLiteral("4.1") : QStringLiteral("3.1");
}

std::optional<MigVersion> parseMigVersion(const QString& text) {
  const QString t = text.trimmed();
  if (t == QLatin1String("3.1")) return MigVersion::V31;
  if (t == QLatin1String("4.1")) return MigVersion::V41;
  return std::nullopt;
}

QString rootElementName(MessageType type) { return QString::fromLatin1(namesOf(type).root); }

QString namespaceUri(MessageType type, MigVersion version) {
  return QStringLiteral("urn:GEINV:eInvoiceMessage:%1:%2")
      .arg(typeText(type, version), versionText(version));
}

QString schemaLocationValue(MessageType type, MigVersion version) {
  return QStringLiteral("%1 %2.xsd").arg(namespaceUri(type, version), typeText(type, version));
}

}  // namespace dt::einvoice
