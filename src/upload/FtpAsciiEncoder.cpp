#include "upload/FtpAsciiEncoder.h"

namespace dt::upload {

QByteArray FtpAsciiEncoder::encode(const QByteArray& chunk) {
  QByteArray out;
  out.reserve(chunk.size() + chunk.size() / 16 + 1);
  for (const char c : chunk) {
    if (c == '\n' && !m_lastWasCr) out.append('\r');
    out.append(c);
    m_lastWasCr = c == '\r';
  }
  return out;
}

}  // namespace dt::upload
