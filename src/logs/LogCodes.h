#pragma once

#include <QString>

// The codes the program's logs store: what other programs read back from the tables. Each
// enumerator's value is the character stored.
namespace dt::logs {

// What a row of the document log s_dtlog3 is about, stored in its column dir.
enum class DocumentEvent : char {
  DocumentSent = '1',      // a sales slip went to the head office
  CheckWarning = '6',      // a message was written with a warning of the pre-write checks
  InvoiceLogFailed = '7',  // an invoice-log row could not be written
  UploadProblem =
      '8',  // a directory missing on the FTP server, or a waiting file that is no message
  // an error ended a run, or an export took back a file: its mark changed other than its one
  // record, or a crash had left it without its written-row
  Error = '9',
};

// How an invoice-log row s_invuplog ended, stored in its column sts2.
enum class InvoiceLogStatus : char {
  Done = '1',     // the file was written or sent
  Refused = '2',  // the record or file failed a check and waits
  Failed = '3',   // sending failed
};

inline QString codeOf(DocumentEvent event) {
  return QString(QLatin1Char(static_cast<char>(event)));
}

inline QString codeOf(InvoiceLogStatus status) {
  return QString(QLatin1Char(static_cast<char>(status)));
}

}  // namespace dt::logs
