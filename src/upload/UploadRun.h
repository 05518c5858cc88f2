#pragma once

#include "einvoice/MessageType.h"
#include "logs/StatusLog.h"

#include <QDateTime>
#include <QDir>
#include <QString>
#include <optional>

namespace dt::state {
class AppState;
}

namespace dt::upload {

class FtpClient;

// One upload run on an open, logged-in connection: the status row, the base directory on
// the server, then each message type's waiting files in turn, and the status row's update.
// A file's log entry and archiving are done while the server works on the file after it.
class UploadRun {
 public:
  UploadRun(state::AppState& app, FtpClient& client, const QString& taskCode);

  // False when a directory of eFTPPath is missing on the server (logged; nothing was sent
  // and the status row keeps its values); true when the run went through to the update of
  // the status row. Errors outside a single file's transfer pass to the caller.
  bool run();

 private:
  void openStatusRow();
  void updateStatusRow();
  bool enterBase();
  void uploadType(einvoice::MessageType type);
  bool enterTypeDirs(const QString& type);
  // " yyyy/MM/dd hh:mm:ss C0401 12/300 上傳..<name>": the file's place among its type's.
  void showProgress(const QString& type, const QString& name);
  void uploadFile(const QString& type, const QDir& waiting, const QString& name,
                  const QString& following);
  bool isConfirmed(const QString& type, const QString& name, const QString& invno);
  void confirmAhead(const QString& type, const QString& name);
  void sendFile(const QString& type, const QString& path, const QString& name, const QString& invno,
                const QString& following);
  void finishSentFile();
  void missingDir(const QString& dir);
  void logSendFailure(const QString& type, const QString& invno);
  QString archiveDay() const;

  state::AppState& m_app;
  FtpClient& m_client;
  QString m_taskCode;
  einvoice::MigVersion m_version;
  QDateTime m_start;
  int m_sent = 0;
  int m_position = 0;  // the file's place in its type's listing, from 1, and the listing's size
  int m_total = 0;
  std::optional<logs::TaskStatusRow> m_status;

  // A file the server has confirmed whose log entry and archiving are still to come: they are
  // done while the server works on the next file, or before anything else is logged.
  struct SentFile {
    QString type, path, name, invno;
  };
  std::optional<SentFile> m_sentFile;
  // The invoice log's answer for the next file, asked while the server confirmed this one.
  struct Confirmation {
    QString name;
    bool confirmed = false;
  };
  std::optional<Confirmation> m_nextConfirmation;
};

}  // namespace dt::upload
