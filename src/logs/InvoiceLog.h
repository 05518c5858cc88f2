#pragma once

#include "state/AppState.h"

#include <QString>

namespace dt::logs {

// One row of the invoice log s_invuplog, as its writers pass it.
struct InvoiceLogEntry {
  QString vStno;
  QString vSalno;
  QString vInvno;
  QString ssts;
  QString fnm;
  QString sts2;
  QString rmk;
};

// Numbers and inserts one invoice-log row in one batch. Raises the database error.
// Used directly where the row must be part of a transaction of the caller.
void insertInvUPLog(state::AppState& app, const InvoiceLogEntry& entry);

// Adds one invoice-log row. A failure of its own insert is reported in the document log
// (sheet = the invoice number, "7", "新增log失敗") and does not reach the caller; only when
// that report fails as well does its error pass on.
void saveInvUPLog(state::AppState& app, const QString& vStno, const QString& vSalno,
                  const QString& vInvno, const QString& ssts, const QString& fnm,
                  const QString& sts2, const QString& rmk);

// The document-log report of a failed invoice-log insert.
void reportInvUPLogFailure(state::AppState& app, const QString& vInvno);

// Whether the log holds a row with this invoice number, message type, file name and status
// "1": the proof that a waiting file was written completely. Any error gives false.
bool chkVoidInvNO(state::AppState& app, const QString& invno, const QString& invMod,
                  const QString& filnm);

}  // namespace dt::logs
