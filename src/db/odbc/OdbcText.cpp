#include "db/odbc/OdbcText.h"

namespace dt::db {

#ifdef _WIN32
OdbcText::OdbcText(const QString& text) : m_data(text.toStdU16String()) {}

QString OdbcText::toQString(const OdbcChar* data, qsizetype length) {
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(data), length);
}
#else
OdbcText::OdbcText(const QString& text) : m_data(text.toUtf8()) {}

QString OdbcText::toQString(const OdbcChar* data, qsizetype length) {
  return QString::fromUtf8(reinterpret_cast<const char*>(data), length);
}
#endif

}  // namespace dt::db
