#include "cli/ServeOperatorChannel.h"

#include "cli/ServeLog.h"

namespace dt::cli {

using Priority = ServeLog::Priority;

void ServeOperatorChannel::warning(const QString& text) {
  m_log.line(text, Priority::Warning, QStringLiteral("[警告] "));
}

void ServeOperatorChannel::error(const QString& text) {
  m_log.line(text, Priority::Error, QStringLiteral("[錯誤] "));
}

void ServeOperatorChannel::information(const QString& text) {
  m_log.line(text, Priority::Info, QStringLiteral("[訊息] "));
}

bool ServeOperatorChannel::confirm(const QString& text) {
  m_log.line(text, Priority::Info, QStringLiteral("[確認] "));
  m_log.line(QStringLiteral("[確認] 否（無人操作）"));
  return false;
}

}  // namespace dt::cli
