#pragma once

#include "upload/FtpClient.h"

#include <QString>
#include <memory>

namespace dt::state {
class AppState;
}

namespace dt::upload {

// The FTP settings of the running configuration: the read and data-connection time-outs
// and the data connection mode (active unless the store's configuration asks for passive).
FtpClientOptions ftpOptions(const state::AppState& app);

// The e-invoice upload task INVUPLOAD: sends every waiting message file that the invoice log
// confirms to the service centre's FTP server, logs each outcome in the invoice log, moves
// each sent file into the archive directory of the program's start date and keeps the
// status row of the task in s_dtlog.
//
// One object serves one registration of the task and keeps its FTP client from one run to
// the next: a run that ends early (a directory missing on the server, an error) leaves its
// connection open, and the next run's connect step closes it.
class InvoiceUpload {
 public:
  InvoiceUpload();
  ~InvoiceUpload();
  InvoiceUpload(const InvoiceUpload&) = delete;
  InvoiceUpload& operator=(const InvoiceUpload&) = delete;

  // One run. A missing e-invoice root, a failed connection or a directory missing on the
  // server end it after a document-log row. Errors of one file's transfer or archiving are
  // logged for that file and the run goes on. Everything else (the status row's queries, a
  // connection lost while changing directory, the final update) passes to the caller; the
  // status row then keeps its earlier values.
  void run(state::AppState& app, const QString& taskCode);

  // Closes a connection left from an earlier run, then connects and logs in with the running
  // configuration. False after the document-log row ("Error", "9", "FTP連線失敗: " and the
  // server's reply or the network's reason, cut to 60 characters) when that fails; the row
  // never holds the password.
  bool connect(state::AppState& app);

  // The client of the last run (made on first use).
  FtpClient& client();

 private:
  std::unique_ptr<FtpClient> m_client;
};

}  // namespace dt::upload
