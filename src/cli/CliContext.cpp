#include "cli/CliContext.h"

#include "cli/Command.h"
#include "db/DbError.h"
#include "shell/ConfigError.h"
#include "shell/ConfigPath.h"
#include "shell/StoreConfig.h"
#include "shell/TextError.h"

namespace dt::cli {

std::unique_ptr<db::Connection> CliContext::openConnection(bool remote) {
  if (!shell::configFileExists(m_configPath)) {
    throw shell::ConfigError(QStringLiteral("configuration file not found: ") + m_configPath);
  }
  const shell::StoreConfig config = shell::readStoreConfig(m_configPath);
  auto connection = std::make_unique<db::Connection>(
      remote ? shell::remoteConnectionSettings(config, m_configPath)
             : shell::localConnectionSettings(config, m_configPath));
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
  } catch (const shell::TextError& e) {  // the configuration's, the demo builder's
    problem = e.message();
  }
  m_out.flush();
  fail(problem);
  return kExitFailure;
}

}  // namespace dt::cli
