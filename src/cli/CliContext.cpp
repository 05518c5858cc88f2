#include "cli/CliContext.h"

#include "cli/Command.h"
#include "common/TextError.h"
#include "config/ConfigError.h"
#include "config/ConfigPath.h"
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

config::StoreConfig CliContext::storeConfig() const {
  if (!config::configFileExists(m_configPath)) {
    throw config::ConfigError(QStringLiteral("configuration file not found: ") + m_configPath);
  }
  return config::readStoreConfig(m_configPath);
}

void CliContext::prepareState(state::AppState& state) const {
  state.configPath = m_configPath;
  state.blVerify = true;
}

std::unique_ptr<db::Connection> CliContext::openConnection(bool remote) {
  const config::StoreConfig config = storeConfig();
  auto connection = std::make_unique<db::Connection>(
      remote ? config::remoteConnectionSettings(config, m_configPath)
             : config::localConnectionSettings(config, m_configPath));
  connection->open();
  return connection;
}

void CliContext::fail(const QString& message) { m_err << "dtctl: " << message << Qt::endl; }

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
