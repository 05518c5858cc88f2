#pragma once

#include <QString>

// The codes the program's logs store: what another program reads back from the tables.
namespace dt::logs {

// What a row of the document log s_dtlog3 is about, stored in its column dir.
enum class DocumentEvent {
  DocumentSent,         // "1": a sales slip went to the head office
  InvoiceLogFailed,     // "7": an invoice-log row could not be written
  FtpDirectoryMissing,  // "8": the FTP server lacks a directory, or a file name is not a message's
  Error,                // "9": an error ended a run
};

// How an invoice-log row s_invuplog ended, stored in its column sts2.
enum class InvoiceLogStatus {
  Done,     // "1": the file was written or sent
  Refused,  // "2": the record or file failed a check and waits
  Failed,   // "3": sending failed
};

inline QString codeOf(DocumentEvent event) {
  switch (event) {
    case DocumentEvent::DocumentSent:
      return QStringLiteral("1");
    case DocumentEvent::InvoiceLogFailed:
      return QStringLiteral("7");
    case DocumentEvent::FtpDirectoryMissing:
      return QStringLiteral("8");
    case DocumentEvent::Error:
      return QStringLiteral("9");
  }
  return QString();
}

inline QString codeOf(InvoiceLogStatus status) {
  switch (status) {
    case InvoiceLogStatus::Done:
      return QStringLiteral("1");
    case InvoiceLogStatus::Refused:
      return QStringLiteral("2");
    case InvoiceLogStatus::Failed:
      return QStringLiteral("3");
  }
  return QString();
}

}  // namespace dt::logs
