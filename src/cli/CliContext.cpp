#include "cli/CliContext.h"

#include "cli/Command.h"
#include "common/TextError.h"
#include "config/ConfigError.h"
#include "config/ConfigPath.h"
#include "config/SettingsReader.h"
#include "config/StoreConnections.h"
#include "db/DbError.h"

namespace dt::cli {

std::unique_ptr<db::Connection> CliContext::openConnection(bool remote) {
  if (!config::configFileExists(m_configPath)) {
    throw config::ConfigError(QStringLiteral("configuration file not found: ") + m_configPath);
  }
  const config::Settings settings = config::readSettings(m_configPath);
  auto connection = std::make_unique<db::Connection>(
      remote ? config::remoteConnectionSettings(settings, m_configPath)
             : config::localConnectionSettings(settings, m_configPath));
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
