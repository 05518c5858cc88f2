#include "upload/UploadTask.h"

#include "logs/DocumentLog.h"
#include "state/AppState.h"
#include "upload/UploadRun.h"

#include <QFileInfo>

namespace dt::upload {

namespace {

constexpr int kMsPerSecond = 1000;

// "FTP連線失敗: " and what the server or the network said, cut to the remark's width. The
// error's text never holds the password; should a server echo it, it is blanked all the same.
QString connectFailureRemark(const FtpError& e, const QString& password) {
  QString reason = e.message();
  if (!password.isEmpty()) reason.replace(password, QStringLiteral("****"));
  return (QStringLiteral("FTP連線失敗: ") + reason).left(logs::kDocumentRemarkLength);
}

void showStart(state::AppState& app) {
  app.status.activity(QLatin1Char(' ') + app.now().toString(QStringLiteral("yyyy/MM/dd hh:mm")) +
                      QStringLiteral(" 電子發票上傳至加值中心.."));
  app.processPendingEvents();
}

}  // namespace

FtpClientOptions ftpOptions(const state::AppState& app) {
  FtpClientOptions options;
  options.readTimeoutMs = app.settings.eFTPTimeout * kMsPerSecond;
  options.dataTimeoutMs = app.settings.eFTPDataTimeout * kMsPerSecond;
  options.passive = app.settings.eFTPPassive;
  return options;
}

InvoiceUpload::InvoiceUpload() = default;

InvoiceUpload::~InvoiceUpload() = default;

FtpClient& InvoiceUpload::client() {
  // Made on first use, so that registering the task needs no network objects yet.
  if (!m_client) m_client = std::make_unique<FtpClient>();
  return *m_client;
}

bool InvoiceUpload::connect(state::AppState& app) {
  FtpClient& ftp = client();
  ftp.setOptions(ftpOptions(app));
  if (ftp.isConnected()) ftp.quit();
  try {
    ftp.connectToHost(app.settings.eFTPIP, static_cast<quint16>(app.settings.eFTPPort));
    ftp.login(app.settings.eFTPACC, app.settings.eFTPPWD);
    return true;
  } catch (const FtpError& e) {
    ftp.abort();
    logs::writeDocumentLog(app, logs::kErrorSheet, logs::DocumentEvent::Error,
                           connectFailureRemark(e, app.settings.eFTPPWD));
    return false;
  }
}

void InvoiceUpload::run(state::AppState& app, const QString& taskCode) {
  showStart(app);
  if (app.settings.eInvPath.isEmpty() || !QFileInfo(app.settings.eInvPath).isDir()) {
    logs::writeDocumentLog(app, logs::kErrorSheet, logs::DocumentEvent::Error,
                           QStringLiteral("找不到電子發票產檔目錄"));
    return;
  }
  if (!connect(app)) return;
  UploadRun uploadRun(app, client(), taskCode);
  if (!uploadRun.run()) return;
  if (client().isConnected()) client().quit();
}

}  // namespace dt::upload
