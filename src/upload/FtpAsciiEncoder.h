#pragma once

#include <QByteArray>

namespace dt::upload {

// Turns file bytes into the ASCII transfer form: every line ends with CRLF. A bare LF gets its
// CR, a CRLF already there stays as it is (no doubled CR), also when a chunk boundary falls
// between the CR and the LF. Other bytes, UTF-8 text included, pass unchanged.
class FtpAsciiEncoder {
 public:
  QByteArray encode(const QByteArray& chunk);

 private:
  bool m_lastWasCr = false;
};

}  // namespace dt::upload
