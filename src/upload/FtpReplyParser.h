#pragma once

#include "upload/FtpReply.h"

#include <optional>

namespace dt::upload {

// Assembles replies from lines. A reply is "ddd text" on one line, or starts with "ddd-"
// and runs until a line that begins with the same code followed by a blank (or nothing);
// the lines between may hold anything, also text that looks like another code. A reply runs
// to at most kMaxLines lines, so that a server cannot make one grow without end.
class FtpReplyParser {
 public:
  static constexpr int kMaxLines = 100;

  // Takes one line without its line end. Returns the reply the line completes; throws
  // FtpError (Protocol) for a line that cannot begin a reply and for a reply's line beyond
  // kMaxLines (call reset() before feeding again).
  std::optional<FtpReply> feed(const QString& line);
  bool inProgress() const { return m_inProgress; }
  void reset();

 private:
  static int leadingCode(const QString& line);
  FtpReply m_pending;
  bool m_inProgress = false;
};

}  // namespace dt::upload
