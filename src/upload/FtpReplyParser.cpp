/*
 * Assembles reply lines into whole replies: a line "ddd-" opens a multi-line reply kept until a
 * line with the same code and a space, while "ddd " stands alone. reset() drops a half-read reply.
 */
#include "upload/FtpReplyParser.h"

#include "upload/FtpError.h"

namespace dt::upload {

int FtpReplyParser::leadingCode(const QString& line) {
  if (line.size() < 3) return 0;
  for (int i = 0; i < 3; ++i) {
    if (line[i] < QLatin1Char('0') || line[i] > QLatin1Char('9')) return 0;
  }
  const int code = line.left(3).toInt();
  // Codes outside 100 to 599 count as no code.
  return code >= 100 && code <= 599 ? code : 0;
}

std::optional<FtpReply> FtpReplyParser::feed(const QString& line) {
  const int code = leadingCode(line);
  // A bare three-digit line such as "226" is read as ending in a space.
  const QChar separator = line.size() > 3 ? line[3] : QLatin1Char(' ');
  if (m_inProgress) {
    if (m_pending.lines.size() >= kMaxLines) {
      throw FtpError(FtpErrorKind::Protocol, QStringLiteral("FTP 伺服器回應行數過多"));
    }
    m_pending.lines.append(line);
    // Inside a multi-line reply any line is kept, even one without a code.
    if (code != m_pending.code || separator != QLatin1Char(' ')) return std::nullopt;
    m_inProgress = false;
    return std::exchange(m_pending, FtpReply{});
  }
  if (code == 0 || (separator != QLatin1Char(' ') && separator != QLatin1Char('-'))) {
    throw FtpError(FtpErrorKind::Protocol, QStringLiteral("FTP 伺服器回應格式錯誤"));
  }
  FtpReply reply{code, {line}};
  if (separator == QLatin1Char('-')) {
    m_pending = reply;
    m_inProgress = true;
    return std::nullopt;
  }
  return reply;
}

void FtpReplyParser::reset() {
  m_pending = FtpReply{};
  m_inProgress = false;
}

}  // namespace dt::upload
