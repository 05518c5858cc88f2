/*
 * Helpers for shell tests: writing and reading whole files, which fail quietly (writing does
 * nothing, reading gives an empty array), a channel that records every operator message as a kind
 * and text pair in call order and answers confirmations from a settable flag, and an object that
 * sets or unsets one environment variable and restores it when destroyed.
 */
#pragma once

#include "shell/OperatorChannel.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace dt::shell::test {

inline void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  file.write(bytes);
}

inline QByteArray readBytes(const QString& path) {
  QFile file(path);
  // An empty result cannot be told apart from an empty file.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// Records what the core tells the operator; confirm() answers with `answer`.
class RecordingChannel : public OperatorChannel {
 public:
  std::vector<std::pair<QString, QString>> messages;  // kind, text
  // confirm() records its text first, then returns this value.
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

// Sets an environment variable for the life of the object and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const QByteArray& value) : m_name(name) {
    m_had = qEnvironmentVariableIsSet(name);
    m_old = qgetenv(name);
    qputenv(name, value);
  }
  // The nullptr form unsets the variable for the object's life.
  ScopedEnv(const char* name, std::nullptr_t) : m_name(name) {
    m_had = qEnvironmentVariableIsSet(name);
    m_old = qgetenv(name);
    qunsetenv(name);
  }
  ~ScopedEnv() {
    // A variable that was set, even to an empty value, gets its old value back; one that was not
    // set is removed.
    if (m_had) {
      qputenv(m_name, m_old);
    } else {
      qunsetenv(m_name);
    }
  }
  // Copying is deleted so that only one object restores the variable.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* m_name;
  bool m_had = false;
  QByteArray m_old;
};

}  // namespace dt::shell::test
