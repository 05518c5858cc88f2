#pragma once

#include "state/OperatorChannel.h"

#include <QEventLoop>
#include <QString>
#include <QTimer>
#include <functional>
#include <vector>

namespace dt::screens::test {

// Records the messages shown to the operator and answers questions. `duringMessage` runs
// while a message is "open", the way a modal box lets timers run.
class MessageRecorder : public state::OperatorChannel {
 public:
  enum class Kind { Warning, Error, Information, Confirm };
  struct Message {
    Kind kind;
    QString text;
  };

  void warning(const QString& text) override { record(Kind::Warning, text); }
  void error(const QString& text) override { record(Kind::Error, text); }
  void information(const QString& text) override { record(Kind::Information, text); }
  bool confirm(const QString& text) override {
    record(Kind::Confirm, text);
    return confirmAnswer;
  }

  std::vector<Message> messages;
  bool confirmAnswer = true;
  std::function<void()> duringMessage;

 private:
  void record(Kind kind, const QString& text) {
    messages.push_back({kind, text});
    if (duringMessage) duringMessage();
  }
};

// Lets the event loop run for a while, so that due timers and posted events are served.
inline void runEventsFor(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace dt::screens::test
