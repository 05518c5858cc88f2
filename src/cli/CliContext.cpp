#include "cli/CliContext.h"

#include "cli/Command.h"
#include "clock/SystemClockSetter.h"
#include "common/TextError.h"
#include "config/ConfigError.h"
#include "config/ConfigPath.h"
#include "config/ConfigTrust.h"
#include "config/SettingsReader.h"
#include "config/StoreConnections.h"
#include "db/DbError.h"
#include "state/AppState.h"

namespace dt::cli {

std::optional<int> CliContext::answerCommandLine(const Command& command, const QString& problem,
                                                 bool help) {
  if (!problem.isEmpty()) {
    fail(problem);
    return kExitUsage;
  }
  if (help) {
    m_out << command.usage;
    return kExitOk;
  }
  return std::nullopt;
}

config::Settings CliContext::settings() const {
  if (!config::configFileExists(m_configPath)) {
    throw config::ConfigError(QStringLiteral("configuration file not found: ") + m_configPath);
  }
  const config::Settings values = config::readSettings(m_configPath);
  warnIfReadableByAll();
  return values;
}

void CliContext::warnIfReadableByAll() const {
  if (m_warnedReadableByAll || !config::configReadableByAll(m_configPath)) return;
  m_warnedReadableByAll = true;
  m_err << "dtctl: warning: " << m_configPath
        << " is readable by every user and holds passwords; make it private (chmod 600)"
        << Qt::endl;
}

void CliContext::prepareState(state::AppState& state) const {
  warnIfReadableByAll();
  state.configPath = m_configPath;
  // Without a window the invoice key test is always on, as it is once the window shows.
  state.checkInvoiceKeys = true;
}

std::unique_ptr<db::Connection> CliContext::openConnection(bool remote) {
  const config::Settings settings = this->settings();
  auto connection = std::make_unique<db::Connection>(
      remote ? config::remoteConnectionSettings(settings, m_configPath)
             : config::localConnectionSettings(settings, m_configPath));
  connection->open();
  return connection;
}

void CliContext::fail(const QString& message) {
  m_err << m_errorMark << "dtctl: " << message << Qt::endl;
}

std::unique_ptr<clock::SystemClockSetter> CliContext::platformClock() {
  std::unique_ptr<clock::SystemClockSetter> clock = clock::makePlatformClockSetter();
  clock->setRefusalNotice([this](const QString& reason) {
    m_err << "dtctl: warning: the computer's clock was not set: " << reason << Qt::endl;
  });
  return clock;
}

int CliContext::guarded(const std::function<void()>& work) {
  QString problem;
  try {
    work();
    return kExitOk;
  } catch (const db::DbError& e) {
    problem = e.message();
  } catch (const common::TextError& e) {  // the configuration's, the demo builder's
    problem = e.message();
  }
  m_out.flush();
  fail(problem);
  return kExitFailure;
}

}  // namespace dt::cli
