/*
 * Shared helpers for configuration tests. The byte helpers let tests write and compare exact file
 * contents. RecordingChannel logs each message as a (kind, text) pair and answers confirm() with a
 * preset value.
 */
#pragma once

#include "state/OperatorChannel.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace dt::config::test {

inline void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // A file that cannot be opened is skipped silently; readBytes likewise returns empty, so a
  // missing file reads as no bytes.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  file.write(bytes);
}

inline QByteArray readBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// Records what the core tells the operator; confirm() answers with `answer`.
class RecordingChannel : public state::OperatorChannel {
 public:
  std::vector<std::pair<QString, QString>> messages;  // kind, text
  bool answer = true;

  void warning(const QString& text) override {
    messages.emplace_back(QStringLiteral("warning"), text);
  }
  void error(const QString& text) override { messages.emplace_back(QStringLiteral("error"), text); }
  void information(const QString& text) override {
    messages.emplace_back(QStringLiteral("information"), text);
  }
  bool confirm(const QString& text) override {
    messages.emplace_back(QStringLiteral("confirm"), text);
    return answer;
  }
};

}  // namespace dt::config::test
