#pragma once

#include "logs/LogCodes.h"
#include "state/AppState.h"

#include <QString>

namespace dt::logs {

// The width of s_invuplog's file-name column; a caller cuts longer names to it.
constexpr int kInvoiceLogFileNameLength = 100;

// One row of the invoice log s_invuplog, as its writers pass it. Every field has a value,
// so a writer names only the ones it fills.
struct InvoiceLogEntry {
  QString store{};          // stno
  QString saleNumber{};     // salno; "Verify", "upload" or "up_error" on the rows of a check
  QString invoiceNumber{};  // invno
  QString messageType{};    // ssts: "C0401" ... or "F0401" ...
  QString fileName{};       // filnm; empty when no file is concerned
  InvoiceLogStatus status = InvoiceLogStatus::Done;  // sts2
  QString remark{};                                  // remak
};

// The batch that numbers and inserts one invoice-log row: the next serial of its store and
// invoice number. Every value goes in quoted as data.
QString invoiceLogInsert(const InvoiceLogEntry& entry);

// Numbers and inserts one invoice-log row in one batch. Raises the database error.
// Used directly where the row must be part of a transaction of the caller.
void insertInvoiceLogRow(state::AppState& app, const InvoiceLogEntry& entry);

// Adds one invoice-log row. A failure of its own insert is reported in the document log
// (sheet = the invoice number, DocumentEvent::InvoiceLogFailed, "新增log失敗") and does
// not reach the caller; only when that report fails as well does its error pass on.
void addInvoiceLogRow(state::AppState& app, const InvoiceLogEntry& entry);

// The document-log report of a failed invoice-log insert.
void reportInvoiceLogFailure(state::AppState& app, const QString& invoiceNumber);

// Whether the log holds a row with this invoice number, message type, file name and status
// Done: the proof that a waiting file was written completely. Raises the database error.
bool fileHasWrittenRow(state::AppState& app, const QString& invoiceNumber,
                       const QString& messageType, const QString& fileName);

// The same, where any error gives false.
bool isFileConfirmedByWrittenRow(state::AppState& app, const QString& invoiceNumber,
                                 const QString& messageType, const QString& fileName);

}  // namespace dt::logs
