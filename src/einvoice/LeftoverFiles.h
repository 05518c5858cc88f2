#pragma once

#include <QSet>
#include <QString>

namespace dt::state {
class AppState;
}

namespace dt::einvoice {

// The invoice numbers of the message files (seller_invoice_time.xml) in `srcDir`.
QSet<QString> invoicesWithMessageFiles(const QString& srcDir);

// Removes the files in `srcDir` that a run killed between writing a file and committing its
// mark left behind: a message file (seller_invoice_time.xml) whose invoice is among
// `dueInvoices` (trimmed numbers of this run's main selection) and that no written-row of
// `type` confirms. The next file of that invoice would otherwise wait beside it, and the
// upload would refuse the leftover on every run. Each removal gets a document-log row
// naming the file. Files of invoices that are not due are left alone. Raises the database
// error.
void removeLeftoverFiles(state::AppState& app, const QString& type, const QString& srcDir,
                         const QSet<QString>& dueInvoices);

}  // namespace dt::einvoice
