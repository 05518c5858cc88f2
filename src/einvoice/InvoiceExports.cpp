#include "einvoice/C0401Document.h"
#include "einvoice/C0501Document.h"
#include "einvoice/C0701Document.h"
#include "einvoice/ExportRun.h"
#include "einvoice/ExportStatements.h"
#include "einvoice/ExportSteps.h"
#include "einvoice/MessageExports.h"
#include "einvoice/MigValues.h"
#include "state/AppState.h"

// The three invoice messages: issue (C0401), cancellation (C0501) and void (C0701).
namespace dt::einvoice {

namespace {

void c0401Steps(ExportRun& run, const db::Rowset& row) {
  const C0401Record r = C0401Record::fromRow(row);
  if (!run.keyPasses(r)) return;
  db::Rowset details = run.select(invoiceLinesSelection(r.isVoid, r.stno, r.salno));
  if (details.isEmpty()) return;
  std::vector<C0401Line> lines;
  lines.reserve(static_cast<size_t>(details.rowCount()));
  for (details.first(); !details.eof(); details.next()) {
    lines.push_back(C0401Line::fromRow(details));
  }
  run.app().processPendingEvents();
  run.deliver(
      {r.stno, r.salno, r.invno, r.seller},
      [&] { return buildC0401Document(r, lines, run.app().settings.eInvType, run.version()); },
      invoiceMark(MessageType::C0401, r.stno, r.salno, r.invno));
}

void c0501Steps(ExportRun& run, const db::Rowset& row) {
  run.app().processPendingEvents();
  const C0501Record r = C0501Record::fromRow(row);
  if (!run.keyPasses(r)) return;
  run.deliver(
      {r.stno, r.salno, r.invno, r.seller}, [&] { return buildC0501Document(r, run.version()); },
      invoiceMark(MessageType::C0501, r.stno, r.salno, r.invno));
}

void c0701Steps(ExportRun& run, const db::Rowset& row) {
  run.app().processPendingEvents();
  const C0701Record r = C0701Record::fromRow(row);
  if (!run.keyPasses(r)) return;
  run.deliver(
      {r.stno, r.salno, r.invno, r.seller}, [&] { return buildC0701Document(r, run.version()); },
      invoiceMark(MessageType::C0701, r.stno, r.salno, r.invno));
}

}  // namespace

ExportRun::RecordSteps invoiceExportSteps(MessageType type) {
  switch (type) {
    case MessageType::C0501:
      return c0501Steps;
    case MessageType::C0701:
      return c0701Steps;
    default:
      return c0401Steps;
  }
}

void exportInvoices(state::AppState& app, const QString& taskCode) {
  (void)taskCode;
  ExportRun(app, MessageType::C0401).run(exportSelection(MessageType::C0401), c0401Steps);
}

void exportCancellations(state::AppState& app, const QString& taskCode) {
  (void)taskCode;
  ExportRun(app, MessageType::C0501).run(exportSelection(MessageType::C0501), c0501Steps);
}

void exportVoids(state::AppState& app, const QString& taskCode) {
  (void)taskCode;
  ExportRun(app, MessageType::C0701).run(exportSelection(MessageType::C0701), c0701Steps);
}

}  // namespace dt::einvoice
