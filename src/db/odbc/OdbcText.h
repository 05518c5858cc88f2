#pragma once

#include "db/odbc/OdbcApi.h"

#include <QByteArray>
#include <QString>
#include <string>

namespace dt::db {

// A text in the encoding the API's text functions take, alive as long as this object.
class OdbcText {
 public:
  explicit OdbcText(const QString& text);
  OdbcChar* data() { return reinterpret_cast<OdbcChar*>(m_data.data()); }
  // Length in OdbcChar units.
  SQLINTEGER length() const { return static_cast<SQLINTEGER>(m_data.size()); }
  SQLSMALLINT shortLength() const { return static_cast<SQLSMALLINT>(m_data.size()); }

  // `length` OdbcChar units at `data` as a QString.
  static QString toQString(const OdbcChar* data, qsizetype length);

 private:
#ifdef _WIN32
  std::u16string m_data;
#else
  QByteArray m_data;
#endif
};

}  // namespace dt::db
