/*
 * Serves one control connection of the scripted FTP server. It sends the greeting as scripted,
 * then reads one command line at a time and logs it. The first matching rule decides what happens;
 * without a rule, the session answers as a plain server. Between commands it keeps the working
 * directory, the last user name and the data endpoint set by PORT or PASV. Each transfer consumes
 * that endpoint, so every STOR needs a fresh PORT or PASV. Commands, files, PORT hosts and
 * stranger visits are written under the server's mutex. The session ends on QUIT, on a Drop rule,
 * when the client leaves or when stop is raised.
 */
#include "support/ScriptedFtpSession.h"

#include <QDeadlineTimer>
#include <QMutexLocker>

namespace dt::test {

namespace {

constexpr int kPollMs = 50;
// Generous: a data connection on loopback opens at once unless a test wants otherwise.
constexpr int kDataWaitMs = 5000;

bool isOpen(const QTcpSocket& socket) { return socket.state() == QAbstractSocket::ConnectedState; }

// Reads until the peer closes; false when it stalls for kDataWaitMs.
bool readToEnd(QTcpSocket& data, QByteArray& bytes) {
  for (;;) {
    bytes += data.readAll();
    if (!isOpen(data)) break;
    if (!data.waitForReadyRead(kDataWaitMs) && isOpen(data)) return false;
  }
  bytes += data.readAll();
  return true;
}

}  // namespace

ScriptedFtpSession::ScriptedFtpSession(ScriptedFtpServer::Shared& shared, QTcpSocket& control,
                                       const QString& user, const QString& password)
    : m_shared(shared), m_control(control), m_user(user), m_password(password) {}

void ScriptedFtpSession::run() {
  // The greeting passes through the same rule handling as replies, so Drip and Flood apply to it,
  // and a Drop greeting closes the connection before any command is read.
  Rule greeting;
  {
    QMutexLocker lock(&m_shared.mutex);
    greeting.reply = m_shared.greeting;
    greeting.fault = m_shared.greetingFault;
  }
  if (!applyRule(greeting, {})) {
    m_control.abort();
    return;
  }
  while (std::optional<QString> line = readCommand()) {
    // The verb is the first word in upper case; the argument is everything after the first space,
    // kept as sent, so "STOR my file.txt" has the argument "my file.txt".
    const QString verb = line->section(QLatin1Char(' '), 0, 0).toUpper();
    const QString argument = line->section(QLatin1Char(' '), 1);
    const std::optional<Rule> rule = takeRule(verb, argument);
    const bool goOn = rule ? applyRule(*rule, argument) : answer(verb, argument);
    if (!goOn) break;
  }
  m_control.abort();
}

std::optional<QString> ScriptedFtpSession::readCommand() {
  // Waits in kPollMs slices so that stop and a closed connection are noticed even when no line
  // comes; a trailing partial line with no newline is never returned.
  while (!m_control.canReadLine()) {
    if (m_shared.stop || !isOpen(m_control)) return std::nullopt;
    m_control.waitForReadyRead(kPollMs);
  }
  QByteArray line = m_control.readLine();
  while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
  const QString command = QString::fromUtf8(line);
  QMutexLocker lock(&m_shared.mutex);
  m_shared.commands.append(command);
  return command;
}

std::optional<ScriptedFtpServer::Rule> ScriptedFtpSession::takeRule(const QString& verb,
                                                                    const QString& argument) {
  QMutexLocker lock(&m_shared.mutex);
  for (qsizetype i = 0; i < m_shared.rules.size(); ++i) {
    Rule& rule = m_shared.rules[i];
    // Rules are tried in the order they were added, and an empty rule argument matches any
    // argument.
    if (rule.verb != verb || (!rule.argument.isEmpty() && rule.argument != argument)) continue;
    const Rule taken = rule;
    // The copy is taken before the count drops, and a remaining count of 0 means no limit. With
    // times 2, the first command leaves 1 and the second uses the rule and then removes it.
    if (rule.remaining > 0 && --rule.remaining == 0) m_shared.rules.removeAt(i);
    return taken;
  }
  return std::nullopt;
}

bool ScriptedFtpSession::applyRule(const Rule& rule, const QString& argument) {
  switch (rule.fault) {
    case FtpFault::Reply:
      send(rule.reply);
      return true;
    case FtpFault::Silence:
      return true;
    case FtpFault::Drop:
      return false;
    case FtpFault::BreakTransfer:
      breakTransfer();
      return true;
    case FtpFault::NeverConnect:
      send("150 Opening data connection.\r\n");
      // Forgets both the PASV listener and the PORT target, so the client's data connection is
      // neither accepted nor dialled.
      m_passive.reset();
      m_dataPort = 0;
      return true;
    case FtpFault::Drip:
      drip(rule.reply);
      return true;
    case FtpFault::Flood:
      flood(rule.reply);
      return true;
    case FtpFault::StrangerFirst:
    case FtpFault::StrangerOnly:
      stranger(argument, rule.fault == FtpFault::StrangerFirst);
      return true;
  }
  return true;
}

void ScriptedFtpSession::drip(const QByteArray& raw) {
  // Sends one byte per kDripIntervalMs and stops early, with the rest unsent, if the client leaves
  // or stop is raised.
  for (const char byte : raw) {
    send(QByteArray(1, byte));
    if (!pause(kDripIntervalMs)) return;
  }
}

void ScriptedFtpSession::flood(const QByteArray& raw) {
  const QDeadlineTimer limit(kFloodLimitMs);
  // Repeats the whole reply with a 1 ms pause between sends, for at most kFloodLimitMs.
  while (!limit.hasExpired()) {
    send(raw);
    if (!pause(1)) return;
  }
}

// Returns true once ms have passed with the client still connected, and false as soon as the
// client is gone or stop is raised. It waits in slices of at most kPollMs.
bool ScriptedFtpSession::pause(int ms) {
  const QDeadlineTimer until(ms);
  while (!m_shared.stop && isOpen(m_control)) {
    const qint64 left = until.remainingTime();
    if (left <= 0) return true;
    // Whatever the client sends meanwhile stays unread; the wait notices a client that left.
    m_control.waitForReadyRead(static_cast<int>(qMin<qint64>(left, kPollMs)));
  }
  return false;
}

void ScriptedFtpSession::stranger(const QString& name, bool thenReal) {
  send("150 Opening data connection.\r\n");
  StrangerVisit visit;
  QTcpSocket socket;
  if (socket.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0)) {
    socket.connectToHost(m_dataHost, m_dataPort);
    visit.connected = socket.waitForConnected(kDataWaitMs);
  }
  // closedByClient is true only when the client closed the connection without going kDataWaitMs
  // without sending data.
  if (visit.connected) visit.closedByClient = readToEnd(socket, visit.received);
  {
    QMutexLocker lock(&m_shared.mutex);
    m_shared.strangers.append(visit);
  }
  if (thenReal) {
    // The real transfer dials the same PORT target, because the stranger visit left m_dataPort
    // set.
    receive(name);
  } else {
    // Clearing the target makes a later STOR without a new PORT get 425.
    m_dataPort = 0;
  }
}

bool ScriptedFtpSession::answer(const QString& verb, const QString& argument) {
  if (verb == QLatin1String("USER") || verb == QLatin1String("PASS")) {
    login(verb, argument);
  } else if (verb == QLatin1String("TYPE") || verb == QLatin1String("NOOP")) {
    send("200 OK.\r\n");
  } else if (verb == QLatin1String("CWD")) {
    changeDir(argument);
  } else if (verb == QLatin1String("CDUP")) {
    // CDUP at the root stays at the root.
    if (!m_cwd.isEmpty()) m_cwd.removeLast();
    send("250 Directory changed.\r\n");
  } else if (verb == QLatin1String("PWD")) {
    // Reports the path that CWD built; at the root it is just "/".
    send("257 \"/" + m_cwd.join(QLatin1Char('/')).toUtf8() + "\" is the current directory.\r\n");
  } else if (verb == QLatin1String("PORT")) {
    send(takePort(argument) ? "200 PORT command successful.\r\n" : "501 Bad PORT.\r\n");
  } else if (verb == QLatin1String("PASV")) {
    openPassive();
  } else if (verb == QLatin1String("STOR")) {
    store(argument);
  } else if (verb == QLatin1String("QUIT")) {
    send("221 Goodbye.\r\n");
    return false;
  } else {
    send("502 Command not implemented.\r\n");
  }
  return true;
}

void ScriptedFtpSession::send(const QByteArray& raw) {
  // An empty reply is not sent, so a Reply rule with no text sends nothing. The loop then blocks
  // until all bytes are written or a wait fails.
  if (raw.isEmpty() || !isOpen(m_control)) return;
  m_control.write(raw);
  while (m_control.bytesToWrite() > 0 && m_control.waitForBytesWritten(kDataWaitMs)) {
  }
}

void ScriptedFtpSession::login(const QString& verb, const QString& argument) {
  if (verb == QLatin1String("USER")) {
    m_givenUser = argument;
    send("331 Password required.\r\n");
  } else if (m_givenUser == m_user && argument == m_password) {
    send("230 Login successful.\r\n");
  } else {
    send("530 Login incorrect.\r\n");
  }
}

void ScriptedFtpSession::changeDir(const QString& argument) {
  // An absolute path first resets to the root. "." is skipped and ".." at the root stays there, so
  // from /a the command CWD "../b/./c" gives /b/c. CWD always succeeds.
  if (argument.startsWith(QLatin1Char('/'))) m_cwd.clear();
  for (const QString& part : argument.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    if (part == QLatin1String("..")) {
      if (!m_cwd.isEmpty()) m_cwd.removeLast();
    } else if (part != QLatin1String(".")) {
      m_cwd.append(part);
    }
  }
  send("250 Directory changed.\r\n");
}

bool ScriptedFtpSession::takePort(const QString& argument) {
  const QStringList parts = argument.split(QLatin1Char(','));
  if (parts.size() != 6) return false;
  const QString host = parts.mid(0, 4).join(QLatin1Char('.'));
  {
    QMutexLocker lock(&m_shared.mutex);
    m_shared.portHosts.append(host);
  }
  // A PORT replaces any earlier PASV listener, so the next transfer dials out.
  m_passive.reset();
  m_dataHost = QHostAddress(host);
  m_dataPort = static_cast<quint16>(parts[4].toInt() * 256 + parts[5].toInt());
  return !m_dataHost.isNull() && m_dataPort != 0;
}

void ScriptedFtpSession::openPassive() {
  m_passive = std::make_unique<QTcpServer>();
  if (!m_passive->listen(QHostAddress::LocalHost, 0)) {
    m_passive.reset();
    send("425 Cannot open passive connection.\r\n");
    return;
  }
  const quint16 port = m_passive->serverPort();
  // The port is sent as its high and low bytes, so 50000 gives 195,80.
  send(QStringLiteral("227 Entering Passive Mode (127,0,0,1,%1,%2).\r\n")
           .arg(port >> 8)
           .arg(port & 0xff)
           .toUtf8());
}

std::unique_ptr<QTcpSocket> ScriptedFtpSession::openData() {
  std::unique_ptr<QTcpSocket> data;
  // Passive mode wins when both endpoints are set. The listener is dropped after a single wait, so
  // each PASV serves one connection.
  if (m_passive) {
    if (m_passive->waitForNewConnection(kDataWaitMs)) {
      data.reset(m_passive->nextPendingConnection());
      data->setParent(nullptr);
    }
    m_passive.reset();
  } else if (m_dataPort != 0) {
    data = std::make_unique<QTcpSocket>();
    data->connectToHost(m_dataHost, m_dataPort);
    if (!data->waitForConnected(kDataWaitMs)) data.reset();
  }
  // The endpoint is consumed whether or not the connection opened.
  m_dataPort = 0;
  return data;
}

void ScriptedFtpSession::store(const QString& name) {
  send("150 Opening data connection.\r\n");
  receive(name);
}

void ScriptedFtpSession::receive(const QString& name) {
  std::unique_ptr<QTcpSocket> data = openData();
  if (!data) {
    send("425 Cannot open data connection.\r\n");
    return;
  }
  QByteArray bytes;
  // A stalled transfer stores nothing. Only data ended by the client's close is kept, and it
  // replaces any earlier file at the same path.
  if (!readToEnd(*data, bytes)) {
    send("426 Data connection stalled.\r\n");
    return;
  }
  {
    QMutexLocker lock(&m_shared.mutex);
    m_shared.files.insert(pathOf(name), bytes);
  }
  send("226 Transfer complete.\r\n");
}

void ScriptedFtpSession::breakTransfer() {
  send("150 Opening data connection.\r\n");
  if (std::unique_ptr<QTcpSocket> data = openData()) {
    // Take a first part, then cut: unread bytes make the close a reset, as a crash would.
    if (data->bytesAvailable() == 0) data->waitForReadyRead(kDataWaitMs);
    data->read(1024);
    data->abort();
  }
  // 426 is sent even when no data connection opened.
  send("426 Connection closed; transfer aborted.\r\n");
}

QString ScriptedFtpSession::pathOf(const QString& name) const {
  // The name is appended to the working directory as given, so "sub/x.txt" under /a becomes
  // /a/sub/x.txt.
  QStringList parts = m_cwd;
  parts.append(name);
  return QLatin1Char('/') + parts.join(QLatin1Char('/'));
}

}  // namespace dt::test
