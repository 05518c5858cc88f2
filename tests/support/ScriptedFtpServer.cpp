/*
 * Runs the scripted FTP server on its own thread. That thread listens on a free loopback port and
 * hands the port back to the waiting constructor. It then accepts one control connection at a time
 * and runs each session to its end before accepting the next. The test thread and the server
 * thread share only the Shared block: each accessor copies its field under the mutex, and the stop
 * flag is atomic so the destructor can raise it and then join the thread.
 */
#include "support/ScriptedFtpServer.h"

#include "support/ScriptedFtpSession.h"

#include <QDeadlineTimer>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <stdexcept>

namespace dt::test {

namespace {

// How long the server thread waits between looks at its stop flag.
constexpr int kPollMs = 50;

// The accept waits with a timeout instead of blocking, so a raised stop flag is seen within
// kPollMs between sessions; a running session watches the flag itself.
void serve(const std::shared_ptr<ScriptedFtpServer::Shared>& shared, QTcpServer& server,
           const QString& user, const QString& password) {
  while (!shared->stop) {
    if (!server.waitForNewConnection(kPollMs)) continue;
    std::unique_ptr<QTcpSocket> control(server.nextPendingConnection());
    // Detaching the socket from the QTcpServer leaves the unique_ptr as its only owner, which
    // deletes it once the session ends.
    control->setParent(nullptr);
    {
      QMutexLocker lock(&shared->mutex);
      ++shared->sessions;
    }
    ScriptedFtpSession(*shared, *control, user, password).run();
  }
}

}  // namespace

ScriptedFtpServer::ScriptedFtpServer(const QString& user, const QString& password)
    : m_user(user), m_password(password), m_shared(std::make_shared<Shared>()) {
  // The semaphore holds the constructor until the thread has stored the port; ready and port are
  // captured by reference and are touched only before release().
  QSemaphore ready;
  quint16 port = 0;
  m_thread.reset(QThread::create([shared = m_shared, user, password, &ready, &port] {
    QTcpServer server;
    // Listening on port 0 takes any free port; a result of 0 therefore also marks a failed listen.
    const quint16 listening = server.listen(QHostAddress::LocalHost, 0) ? server.serverPort() : 0;
    port = listening;
    ready.release();  // from here on the constructor's locals are gone
    if (listening != 0) serve(shared, server, user, password);
  }));
  m_thread->start();
  ready.acquire();
  m_port = port;
  // When listening fails, the thread body has already finished, so wait() only joins it before the
  // throw.
  if (m_port == 0) {
    m_thread->wait();
    throw std::runtime_error("the scripted FTP server cannot listen on 127.0.0.1");
  }
}

ScriptedFtpServer::~ScriptedFtpServer() {
  // The thread ends the next time the accept loop or the running session checks the flag.
  m_shared->stop = true;
  m_thread->wait();
}

void ScriptedFtpServer::script(const QString& verb, const QString& argument, FtpFault fault,
                               const QByteArray& reply, int times) {
  QMutexLocker lock(&m_shared->mutex);
  // The verb is stored in upper case to match the session's upper-cased verb; the argument stays
  // case-sensitive.
  m_shared->rules.append(Rule{verb.toUpper(), argument, fault, reply, times});
}

void ScriptedFtpServer::reply(const QString& verb, const QString& argument, const QByteArray& raw,
                              int times) {
  script(verb, argument, FtpFault::Reply, raw, times);
}

void ScriptedFtpServer::setGreeting(const QByteArray& raw, FtpFault fault) {
  QMutexLocker lock(&m_shared->mutex);
  m_shared->greeting = raw;
  m_shared->greetingFault = fault;
}

QStringList ScriptedFtpServer::commands() const {
  QMutexLocker lock(&m_shared->mutex);
  return m_shared->commands;
}

// commands() copies the lines under the lock and they are split outside it; for example, "stor
// a.txt" gives STOR.
QStringList ScriptedFtpServer::verbs() const {
  QStringList result;
  for (const QString& line : commands())
    result.append(line.section(QLatin1Char(' '), 0, 0).toUpper());
  return result;
}

QMap<QString, QByteArray> ScriptedFtpServer::storedFiles() const {
  QMutexLocker lock(&m_shared->mutex);
  return m_shared->files;
}

QStringList ScriptedFtpServer::portHosts() const {
  QMutexLocker lock(&m_shared->mutex);
  return m_shared->portHosts;
}

int ScriptedFtpServer::sessionCount() const {
  QMutexLocker lock(&m_shared->mutex);
  return m_shared->sessions;
}

QList<StrangerVisit> ScriptedFtpServer::strangerVisits() const {
  QMutexLocker lock(&m_shared->mutex);
  return m_shared->strangers;
}

// Checks every 10 ms; a count that is already reached returns true at once, even with a zero
// timeout.
bool ScriptedFtpServer::waitForCommands(int count, int timeoutMs) const {
  QDeadlineTimer deadline(timeoutMs);
  while (commands().size() < count) {
    if (deadline.hasExpired()) return false;
    QThread::msleep(10);
  }
  return true;
}

}  // namespace dt::test
