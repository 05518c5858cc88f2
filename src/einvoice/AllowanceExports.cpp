#include "einvoice/D0401Document.h"
#include "einvoice/D0501Document.h"
#include "einvoice/ExportRun.h"
#include "einvoice/ExportStatements.h"
#include "einvoice/ExportSteps.h"
#include "einvoice/MessageExports.h"
#include "einvoice/MigValues.h"
#include "state/AppState.h"

// The two allowance messages: allowance (D0401) and allowance cancellation (D0501). An
// allowance goes out only after the C0401 of its invoice; its file bears the invoice number.
namespace dt::einvoice {

namespace {

void d0401Steps(ExportRun& run, const db::Rowset& row) {
  const D0401Record r = D0401Record::fromRow(row);
  db::Rowset found = run.select(allowanceLinesSelection(r.retno));
  if (found.isEmpty()) return;
  std::vector<D0401Line> lines;
  lines.reserve(static_cast<size_t>(found.rowCount()));
  for (found.first(); !found.eof(); found.next()) lines.push_back(D0401Line::fromRow(found));
  run.app().processPendingEvents();
  if (!run.keyPasses(r)) return;
  run.deliver(
      {r.stno, r.salno, r.invno, r.seller},
      [&] { return buildD0401Document(r, lines, run.version()); },
      allowanceMark(MessageType::D0401, r.retno));
}

void d0501Steps(ExportRun& run, const db::Rowset& row) {
  run.app().processPendingEvents();
  const D0501Record r = D0501Record::fromRow(row);
  if (!run.keyPasses(r)) return;
  run.deliver(
      {r.stno, r.salno, r.invno, r.seller}, [&] { return buildD0501Document(r, run.version()); },
      allowanceMark(MessageType::D0501, r.retno));
}

}  // namespace

ExportRun::RecordSteps allowanceExportSteps(MessageType type) {
  return type == MessageType::D0501 ? d0501Steps : d0401Steps;
}

void exportAllowances(state::AppState& app, const QString& taskCode) {
  (void)taskCode;
  ExportRun(app, MessageType::D0401).run(exportSelection(MessageType::D0401), d0401Steps);
}

void exportAllowanceCancellations(state::AppState& app, const QString& taskCode) {
  (void)taskCode;
  ExportRun(app, MessageType::D0501).run(exportSelection(MessageType::D0501), d0501Steps);
}

}  // namespace dt::einvoice
