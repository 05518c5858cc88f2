#include "cli/CliContext.h"
#include "cli/Command.h"
#include "schema/ProgramTables.h"

namespace dt::cli {

namespace {

int runSchema(CliContext& context, const QStringList& args) {
  const bool help = asksForHelp(args);
  const QString problem = help || args.isEmpty()
                              ? QString()
                              : QStringLiteral("schema: unexpected argument: ") + args.first();
  if (auto done = context.answerCommandLine(schemaCommand(), problem, help)) return *done;
  return context.guarded([&] {
    std::unique_ptr<db::Connection> local = context.openConnection(false);
    QStringList changes;
    local->setStatementObserver([&changes](const QString& sql) {
      if (!sql.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive)) {
        changes << sql.simplified();
      }
    });
    schema::createOrUpgradeTables(*local);
    for (const QString& c : changes) context.out() << c << '\n';
    context.out() << "schema: " << changes.size() << " statement(s) run" << Qt::endl;
  });
}

}  // namespace

Command schemaCommand() {
  return {QStringLiteral("schema"),
          QStringLiteral("create or upgrade the program's own tables in the local database"),
          QStringLiteral("Usage: dtctl [--config FILE] schema\n"
                         "\n"
                         "Runs the schema bootstrap of the program on the local database of the\n"
                         "configuration: creates its missing tables, adds missing columns and\n"
                         "widens m_sysauto2.macid, exactly as the program does at start-up.\n"
                         "Prints each statement it ran and their number; a second run prints 0.\n"),
          runSchema};
}

}  // namespace dt::cli
