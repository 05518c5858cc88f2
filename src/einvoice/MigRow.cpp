#include "einvoice/MigRow.h"

#include "db/Rowset.h"
#include "einvoice/MigDataError.h"

namespace dt::einvoice {

namespace {

QString columnName(const char* column) { return QString::fromLatin1(column); }

QDateTime parseDateTime(const QString& text) {
  const QString t = text.trimmed();
  for (Qt::DateFormat f : {Qt::ISODateWithMs, Qt::ISODate}) {
    const QDateTime d = QDateTime::fromString(t, f);
    if (d.isValid()) return d;
  }
  for (const char* f : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy/MM/dd HH:mm:ss",
                        "yyyy-MM-dd", "yyyy/MM/dd"}) {
    const QDateTime d = QDateTime::fromString(t, QString::fromLatin1(f));
    if (d.isValid()) return d;
  }
  return {};
}

}  // namespace

QString MigRow::text(const char* column) const { return m_rows.text(columnName(column)); }

double MigRow::amount(const char* column) const {
  const QVariant v = m_rows.value(columnName(column));
  if (v.isNull()) return 0.0;
  bool ok = false;
  const double d = v.toDouble(&ok);
  if (!ok) {
    throw MigDataError(QStringLiteral("%1 不是數值: %2").arg(columnName(column), v.toString()));
  }
  return d;
}

bool MigRow::flag(const char* column) const {
  const QVariant v = m_rows.value(columnName(column));
  if (v.isNull()) return false;
  bool ok = false;
  const double d = v.toDouble(&ok);
  return ok ? d != 0.0 : v.toBool();
}

QDateTime MigRow::dateTime(const char* column) const {
  const QVariant v = m_rows.value(columnName(column));
  if (v.isNull()) return {};
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
  if (v.typeId() == QMetaType::QDate) return v.toDate().startOfDay();
  return parseDateTime(v.toString());
}

}  // namespace dt::einvoice
