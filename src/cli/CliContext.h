#pragma once

#include "config/Settings.h"
#include "db/Connection.h"

#include <QString>
#include <QTextStream>
#include <functional>
#include <memory>
#include <optional>

namespace dt::clock {
class SystemClockSetter;
}
namespace dt::state {
class AppState;
}

namespace dt::cli {

struct Command;

// What every subcommand works with: the configuration file chosen on the command line
// and the two output streams.
class CliContext {
 public:
  CliContext(QString configPath, QTextStream& out, QTextStream& err)
      : m_configPath(std::move(configPath)), m_out(out), m_err(err) {}

  const QString& configPath() const { return m_configPath; }
  QTextStream& out() { return m_out; }
  QTextStream& err() { return m_err; }

  // The opening every command shares, once it has read its arguments: a problem with the
  // command line ends the command with the message and kExitUsage, a request for help with
  // the command's usage and kExitOk. nullopt when the command goes on.
  std::optional<int> answerCommandLine(const Command& command, const QString& problem, bool help);

  // The settings of the configuration file. Throws config::ConfigError when the file is
  // missing or unreadable.
  config::Settings settings() const;

  // The process state of a command that runs the program's work: the configuration file,
  // and the invoice key test on, as it is once the window shows.
  void prepareState(state::AppState& state) const;

  // Opens the local connection of the configuration (the remote one when `remote`).
  // Throws config::ConfigError when the file is missing or unreadable, db::DbError when
  // the connection cannot be opened.
  std::unique_ptr<db::Connection> openConnection(bool remote);

  // Writes "dtctl: " and the message to stderr, after the error mark when one is set.
  void fail(const QString& message);
  // What goes in front of every error line on stderr (the journal's priority under systemd).
  void setErrorMark(const QString& mark) { m_errorMark = mark; }

  // The computer's clock, for a command that sets it on the user's behalf: a refusal by the
  // system is told once on stderr as a warning.
  std::unique_ptr<clock::SystemClockSetter> platformClock();

  // Runs a command's work. An error of the configuration, the database or the demo builder
  // ends it: what was printed so far is flushed, the message goes to stderr and the result
  // is kExitFailure; otherwise kExitOk.
  int guarded(const std::function<void()>& work);

 private:
  // Tells on stderr, once, that every user may read the configuration file.
  void warnIfReadableByAll() const;

  QString m_configPath;
  QString m_errorMark;
  mutable bool m_warnedReadableByAll = false;
  QTextStream& m_out;
  QTextStream& m_err;
};

}  // namespace dt::cli
