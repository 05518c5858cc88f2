#pragma once

#include <QString>
#include <array>
#include <optional>

namespace dt::einvoice {

// The five messages the exports write. The enumerators carry the MIG 3.1 names; with
// MIG 4.1 the same messages are called F0401, F0501, F0701, G0401 and G0501.
enum class MessageType { C0401, C0501, C0701, D0401, D0501 };

// MIG 3.1 is what the service centre has always taken; 4.1 is chosen by a setting.
enum class MigVersion { V31, V41 };

inline constexpr std::array<MessageType, 5> kAllMessageTypes = {
    MessageType::C0401, MessageType::C0501, MessageType::C0701, MessageType::D0401,
    MessageType::D0501};

// "C0401" ... under 3.1, "F0401" ... under 4.1: the directory name, the first part of the
// status and error texts, and the ssts value of the invoice log.
QString typeText(MessageType type, MigVersion version = MigVersion::V31);

// The allowance messages (D0401, D0501), whose records are keyed by their allowance number.
inline constexpr bool isAllowance(MessageType type) {
  return type == MessageType::D0401 || type == MessageType::D0501;
}

// "3.1" or "4.1".
QString versionText(MigVersion version);
// Reads "3.1" or "4.1" (blanks around it ignored); anything else gives nullopt.
std::optional<MigVersion> parseMigVersion(const QString& text);

// Root element: Invoice, CancelInvoice, VoidInvoice, Allowance, CancelAllowance.
QString rootElementName(MessageType type);
// "urn:GEINV:eInvoiceMessage:C0401:3.1" and likewise.
QString namespaceUri(MessageType type, MigVersion version);
// "urn:GEINV:eInvoiceMessage:C0401:3.1 C0401.xsd" and likewise.
QString schemaLocationValue(MessageType type, MigVersion version);

}  // namespace dt::einvoice
