#pragma once

#include "db/Connection.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace dt::logs {

// Where a store's logs stood before a task ran; what the task logs afterwards lies beyond it.
// The document log numbers its rows across the table, so its highest serial marks it. The
// invoice log numbers rows per invoice, so its mark is the server's time, with the rows that
// already carried that time.
struct LogMark {
  int documentSerial = 0;
  QDateTime invoiceSince;
  QStringList invoiceRowsAtMark;  // "invno/serial" of rows entered at or after invoiceSince
};

// One failure a task logged. A connection the task could not make (the FTP server's) is a
// document-log row of its own.
struct LoggedFailure {
  enum class Source { DocumentLog, InvoiceLog };
  Source source = Source::DocumentLog;
  QString code;     // dir of the document log, sts2 of the invoice log
  QString subject;  // the sheet; the message type and invoice number
  QString remark;   // what the row says

  // One line for people: the table and its code, the subject, the remark.
  QString line() const;
};

// Reads the mark of the store `stno` before a task. Raises the database error.
LogMark markLogs(db::Connection& local, const QString& stno);

// The failures the store's logs hold beyond the mark, oldest first: document-log rows of
// the error kinds (7, 8, 9) and invoice-log rows that failed (3). Raises the database error.
QList<LoggedFailure> failuresSince(db::Connection& local, const QString& stno, const LogMark& mark);

// What a run did to the invoice log, per message type.
struct InvoiceLogCounts {
  QString messageType;
  int written = 0;  // messages written (done, not by the upload)
  int refused = 0;  // records or files that failed a check
  int sent = 0;     // files the upload sent
  int failed = 0;   // files whose sending failed
};

// The invoice-log rows of the store beyond the mark, counted per message type in the order of
// the type's name. Raises the database error.
QList<InvoiceLogCounts> invoiceLogCountsSince(db::Connection& local, const QString& stno,
                                              const LogMark& mark);

}  // namespace dt::logs
