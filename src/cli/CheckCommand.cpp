#include "cli/CheckReport.h"
#include "cli/CliContext.h"
#include "cli/Command.h"
#include "einvoice/ExportSteps.h"
#include "einvoice/MessageType.h"
#include "scheduler/ErrorBox.h"
#include "startup/StoreTaxId.h"
#include "state/AppState.h"

#include <vector>

namespace dt::cli {

namespace {

// A check shows no status and asks nothing; what the operator would be told goes to stderr.
class QuietStatus : public state::StatusOutput {
 public:
  void activity(const QString&) override {}
  void connectionLabel(Label, const QString&, Colour) override {}
  void taskFailed(const QString&, const QStringList&) override {}
};

class StderrOperator : public state::OperatorChannel {
 public:
  explicit StderrOperator(QTextStream& err) : m_err(err) {}
  void warning(const QString& text) override { m_err << text << Qt::endl; }
  void error(const QString& text) override { m_err << text << Qt::endl; }
  void information(const QString&) override {}
  bool confirm(const QString&) override { return false; }

 private:
  QTextStream& m_err;
};

struct CheckOptions {
  bool help = false;
  bool json = false;
  std::vector<einvoice::MessageType> types;
};

// The message type a TYPE argument names, in either version's spelling (C0401 or F0401 ...).
std::optional<einvoice::MessageType> typeNamed(const QString& name) {
  for (einvoice::MessageType type : einvoice::kAllMessageTypes) {
    if (name == einvoice::typeText(type, einvoice::MigVersion::V31) ||
        name == einvoice::typeText(type, einvoice::MigVersion::V41)) {
      return type;
    }
  }
  return std::nullopt;
}

QString parse(const QStringList& args, CheckOptions& o) {
  for (const QString& a : args) {
    if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
      o.help = true;
    } else if (a == QLatin1String("--json")) {
      o.json = true;
    } else if (a.startsWith(QLatin1Char('-'))) {
      return QStringLiteral("check: unknown option: ") + a;
    } else if (const auto type = typeNamed(a)) {
      o.types.push_back(*type);
    } else {
      return QStringLiteral(
                 "check: unknown message type: %1; the types are C0401, C0501, "
                 "C0701, D0401, D0501 (or F0401 ... G0501)")
          .arg(a);
    }
  }
  if (o.types.empty())
    o.types.assign(einvoice::kAllMessageTypes.begin(), einvoice::kAllMessageTypes.end());
  return {};
}

int checkMessages(CliContext& context, const QStringList& args) {
  CheckOptions o;
  const QString problem = parse(args, o);
  if (auto done = context.answerCommandLine(checkCommand(), problem, o.help)) return *done;
  QuietStatus status;
  StderrOperator op(context.err());
  state::AppState state(op, status);
  CheckReport report(context.out(), context.err(), o.json);
  try {
    context.prepareState(state);
    state.settings = context.settings();
    state.local.setSettings(state.localSettings());
    state.local.open();
    if (const auto fault = startup::storeTaxIdFault(state.local, state.settings.stno)) {
      report.storeTaxIdFails(fault->stno, fault->bizno, startup::storeTaxIdNotice(*fault));
    }
    for (einvoice::MessageType type : o.types) einvoice::checkDueMessages(state, type, report);
  } catch (const std::exception& e) {
    context.out().flush();
    context.fail(scheduler::ErrorBox::textOf(e));
    return kExitFailure;
  }
  report.printSummary();
  return report.anythingRefused() ? kExitFailure : kExitOk;
}

}  // namespace

Command checkCommand() {
  return {
      QStringLiteral("check"),
      QStringLiteral("check every due message against its schema and the field rules"),
      QStringLiteral(
          "Usage: dtctl [--config FILE] check [--json] [TYPE...]\n"
          "\n"
          "Does what the exports would do now, without doing it: runs the selections of\n"
          "the message types (all five, or the TYPEs given: C0401, C0501, C0701, D0401,\n"
          "D0501, or their MIG 4.1 names F0401 ... G0501), builds every due document in\n"
          "memory and checks it against its schema and the platform's field rules. No file,\n"
          "mark or log row is written.\n"
          "\n"
          "Prints one line per problem: type, invoice number, rule, value, and 'refuse'\n"
          "(the export would not write the record: a schema fault or a certain rule, or any\n"
          "rule under eCheck=block) or 'warning' (written, with a document-log row). Then a\n"
          "summary line per type: records due, refused and written with warnings. A store\n"
          "whose own tax ID (p_store.bizno) fails the checksum is named first, once: every\n"
          "invoice it issues would be refused.\n"
          "\n"
          "Options:\n"
          "  --json   one JSON object per line: {\"type\", \"invoice\", \"rule\", \"value\",\n"
          "           \"severity\"} per problem, then {\"summary\": {TYPE: {\"due\", \"refuse\",\n"
          "           \"warning\"}, ...}}; first {\"store\": {\"stno\", \"bizno\", \"rule\",\n"
          "           \"severity\"}} when the store's own tax ID fails\n"
          "\n"
          "Exit status: 0 when nothing would be refused, 1 when something would (or the\n"
          "check could not run: no configuration, database or schemas), 2 for a wrong\n"
          "command line.\n"),
      checkMessages};
}

}  // namespace dt::cli
