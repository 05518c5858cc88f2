#pragma once

#include "support/ScriptedFtpServer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>
#include <optional>

namespace dt::test {

// One control connection of the ScriptedFtpServer, served on the server's thread with
// blocking sockets until the client leaves, a rule drops it, or the server stops.
class ScriptedFtpSession {
 public:
  ScriptedFtpSession(ScriptedFtpServer::Shared& shared, QTcpSocket& control, const QString& user,
                     const QString& password);
  void run();

 private:
  using Rule = ScriptedFtpServer::Rule;
  std::optional<QString> readCommand();
  std::optional<Rule> takeRule(const QString& verb, const QString& argument);
  bool applyRule(const Rule& rule, const QString& argument);
  bool answer(const QString& verb, const QString& argument);
  void send(const QByteArray& raw);
  void login(const QString& verb, const QString& argument);
  void changeDir(const QString& argument);
  bool takePort(const QString& argument);
  void openPassive();
  std::unique_ptr<QTcpSocket> openData();
  void store(const QString& name);
  void receive(const QString& name);
  void breakTransfer();
  void stranger(const QString& name, bool thenReal);
  void drip(const QByteArray& raw);
  void flood(const QByteArray& raw);
  // Waits `ms` while watching the client; false when it left or the server stops.
  bool pause(int ms);
  QString pathOf(const QString& name) const;

  ScriptedFtpServer::Shared& m_shared;
  QTcpSocket& m_control;
  QString m_user;
  QString m_password;
  QString m_givenUser;
  QStringList m_cwd;
  QHostAddress m_dataHost;
  quint16 m_dataPort = 0;
  std::unique_ptr<QTcpServer> m_passive;
};

}  // namespace dt::test
