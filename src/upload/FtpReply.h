#pragma once

#include <QString>
#include <QStringList>

namespace dt::upload {

// One complete server reply: its three-digit code and every line as received (the code and
// separator included), so that a multi-line reply keeps its text for messages and logs.
struct FtpReply {
  int code = 0;
  QStringList lines;

  int category() const { return code / 100; }
  bool isPreliminary() const { return category() == 1; }
  bool isCompletion() const { return category() == 2; }
  bool isIntermediate() const { return category() == 3; }
  bool isRefusal() const { return category() == 4 || category() == 5; }
  // The text of the last line without its code, for messages.
  QString lastText() const;
};

}  // namespace dt::upload
