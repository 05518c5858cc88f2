#pragma once

#include "support/Recorders.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace dt::config::test {

inline void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  file.write(bytes);
}

inline QByteArray readBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// The shared operator recorder, with what the core told the operator also as (kind, text)
// pairs of plain kind names ("warning", "error", "information", "confirm"); confirm()
// answers with `answer`.
class RecordingChannel : public dt::test::OperatorRecorder {
 public:
  RecordingChannel() {
    duringMessage = [this](const Message& m) { messages.emplace_back(kindName(m.kind), m.text); };
  }

  // Hides the recorder's own list: these tests read the pairs.
  std::vector<std::pair<QString, QString>> messages;
  bool& answer = confirmAnswer;

 private:
  static QString kindName(Kind kind) {
    switch (kind) {
      case Kind::Warning:
        return QStringLiteral("warning");
      case Kind::Error:
        return QStringLiteral("error");
      case Kind::Information:
        return QStringLiteral("information");
      case Kind::Confirm:
        return QStringLiteral("confirm");
    }
    return QString();
  }
};

}  // namespace dt::config::test
