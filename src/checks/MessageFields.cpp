#include "checks/MessageFields.h"

namespace dt::checks {

namespace {

MessageKind kindOf(const QString& typeText) {
  const bool allowance = typeText.startsWith(QLatin1Char('D')) || typeText.startsWith('G');
  if (typeText.endsWith(QLatin1String("0501"))) {
    return allowance ? MessageKind::AllowanceCancellation : MessageKind::Cancellation;
  }
  if (typeText.endsWith(QLatin1String("0701"))) return MessageKind::Void;
  return allowance ? MessageKind::Allowance : MessageKind::Invoice;
}

}  // namespace

bool isVersion41Type(const QString& typeText) {
  return typeText.startsWith(QLatin1Char('F')) || typeText.startsWith(QLatin1Char('G'));
}

MessageFields::MessageFields(const QString& typeText)
    : m_typeText(typeText), m_kind(kindOf(typeText)) {}

void MessageFields::add(const QString& path, const QString& value) { m_fields[path].append(value); }

bool MessageFields::has(const QString& path) const { return m_fields.contains(path); }

QString MessageFields::value(const QString& path) const {
  const auto found = m_fields.constFind(path);
  return found == m_fields.constEnd() ? QString() : found->constFirst();
}

QStringList MessageFields::values(const QString& path) const { return m_fields.value(path); }

}  // namespace dt::checks
