#pragma once

#include "upload/FtpReply.h"

#include <optional>

namespace dt::upload {

// Assembles replies from lines. A reply is "ddd text" on one line, or starts with "ddd-"
// and runs until a line that begins with the same code followed by a blank (or nothing);
// the lines between may hold anything, also text that looks like another code.
class FtpReplyParser {
 public:
  // Takes one line without its line end. Returns the reply the line completes; throws
  // FtpError (Protocol) for a line that cannot begin a reply.
  std::optional<FtpReply> feed(const QString& line);
  bool inProgress() const { return m_inProgress; }
  void reset();

 private:
  static int leadingCode(const QString& line);
  FtpReply m_pending;
  bool m_inProgress = false;
};

}  // namespace dt::upload
