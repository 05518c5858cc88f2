#include "einvoice/DueRecords.h"

#include "db/SqlText.h"

#include <cstring>

namespace dt::einvoice {

namespace {

// A null value is written as this length.
constexpr qint32 kNullLength = -1;

void appendLength(QByteArray& bytes, qint32 length) {
  bytes.append(reinterpret_cast<const char*>(&length), sizeof length);
}

}  // namespace

QStringList dueKeyColumns(MessageType type) {
  if (isAllowance(type)) return {QStringLiteral("retno")};
  return {QStringLiteral("stno"), QStringLiteral("salno"), QStringLiteral("invno")};
}

QStringList dueReadColumns(MessageType type) {
  QStringList columns = dueKeyColumns(type);
  if (!columns.contains(QStringLiteral("invno"))) columns << QStringLiteral("invno");
  return columns;
}

QString dueKeysSelection(const QString& selection, const QStringList& columns) {
  QStringList named;
  for (const QString& column : columns) named << QStringLiteral("due.") + column;
  return QStringLiteral("select ") + named.join(QLatin1Char(',')) + QStringLiteral(" from (") +
         selection + QStringLiteral(") due");
}

QString dueRecordSelection(const QString& selection, const QStringList& columns,
                           const QVariantList& values) {
  QStringList conditions;
  for (int i = 0; i < columns.size(); ++i) {
    const QVariant value = values.value(i);
    conditions << QStringLiteral("due.") + columns.at(i) +
                      (value.isNull() ? QStringLiteral(" is null")
                                      : QStringLiteral("=") + db::sqlLiteral(value.toString()));
  }
  return QStringLiteral("select * from (") + selection + QStringLiteral(") due where ") +
         conditions.join(QStringLiteral(" and "));
}

void DueKeys::append(const QVariantList& row) {
  m_starts.push_back(m_bytes.size());
  for (int i = 0; i < m_columns; ++i) {
    const QVariant& value = row.at(i);
    if (value.isNull()) {
      appendLength(m_bytes, kNullLength);
      continue;
    }
    const QByteArray text = value.toString().toUtf8();
    appendLength(m_bytes, static_cast<qint32>(text.size()));
    m_bytes.append(text);
  }
}

QVariantList DueKeys::values(int index) const {
  QVariantList out;
  const char* at = m_bytes.constData() + m_starts.at(static_cast<size_t>(index));
  for (int i = 0; i < m_columns; ++i) {
    qint32 length = 0;
    std::memcpy(&length, at, sizeof length);
    at += sizeof length;
    if (length == kNullLength) {
      out << QVariant();
      continue;
    }
    out << QString::fromUtf8(at, length);
    at += length;
  }
  return out;
}

}  // namespace dt::einvoice
