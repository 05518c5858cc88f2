// The upload of many waiting files with their written-rows to a real FTP server (pyftpdlib on
// loopback), timed side by side with lftp sending the same files to the same server in active
// mode and ASCII type. Ours does more per file (the invoice-log check and entry, the archive
// copy and delete), which is what the ratio is about. Prints both times and the ratio;
// asserts nothing.
#include "db/Connection.h"
#include "einvoice/InvoiceLog.h"
#include "schema/ChkTable.h"
#include "shell/AppState.h"
#include "upload/FtpClient.h"
#include "upload/UploadTask.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <cstdio>

namespace {

const QString kUser = QStringLiteral("bench");
const QString kPassword = QStringLiteral("Bench-Pa55");

class Quiet : public dt::shell::StatusOutput, public dt::shell::OperatorChannel {
 public:
  void activity(const QString&) override {}
  void connectionLabel(Label, const QString&, Colour) override {}
  void warning(const QString&) override {}
  void error(const QString&) override {}
  void information(const QString&) override {}
  bool confirm(const QString&) override { return false; }
};

QString sourceFile(const QString& relative) {
  QString source = QStringLiteral(__FILE__);
  if (QFileInfo(source).isRelative()) {
    source = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).filePath(source);
  }
  return QFileInfo(source).dir().filePath(relative);
}

QString fileName(int i) {
  return QStringLiteral("12345678_AB%1_20170203140509.xml").arg(i, 8, 10, QLatin1Char('0'));
}

// A C0401 document of about 2.5 KB with LF line ends, as the exports write them.
QByteArray document(int i) {
  QByteArray doc = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Invoice>\n  <Main>\n";
  doc +=
      "    <InvoiceNumber>AB" + QByteArray::number(i).rightJustified(8, '0') + "</InvoiceNumber>\n";
  for (int line = 0; line < 20; ++line) {
    doc += "    <ProductItem><Description>商品" + QByteArray::number(line) +
           "</Description><Quantity>1</Quantity><UnitPrice>10.5</UnitPrice>"
           "<Amount>10.5</Amount><SequenceNumber>" +
           QByteArray::number(line + 1) + "</SequenceNumber></ProductItem>\n";
  }
  return doc + "  </Main>\n</Invoice>\n";
}

bool writeFiles(const QString& dir, int n) {
  for (int i = 1; i <= n; ++i) {
    QFile f(QDir(dir).filePath(fileName(i)));
    if (!f.open(QIODevice::WriteOnly) || f.write(document(i)) < 0) return false;
  }
  return true;
}

void writtenRows(dt::db::Connection& c, int n) {
  c.beginTransaction();
  for (int i = 1; i <= n; ++i) {
    c.execute(QStringLiteral("insert into s_invuplog (stno,serial,invno,salno,ssts,filnm,sts2,"
                             "remak,usrid,entdt) values ('001',1,?,?,'C0401',?,'1','產檔成功',"
                             "'DT',getdate())"),
              {QStringLiteral("AB%1").arg(i, 8, 10, QLatin1Char('0')),
               QStringLiteral("S%1").arg(i, 7, 10, QLatin1Char('0')), fileName(i)});
  }
  c.commit();
}

// pyftpdlib through the tests' server script; returns its port, 0 when it did not start.
quint16 startServer(QProcess& server, const QString& home, const QString& log) {
  server.setStandardErrorFile(log);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DT_FTP_PASSWORD"), kPassword);
  env.insert(QStringLiteral("PYTHONUNBUFFERED"), QStringLiteral("1"));
  server.setProcessEnvironment(env);
  server.start(QStringLiteral("/usr/bin/python3"),
               {sourceFile(QStringLiteral("../tests/support/FtpTestServer.py")),
                QStringLiteral("--home"), home, QStringLiteral("--user"), kUser});
  QByteArray out;
  while (!out.contains('\n') && server.waitForReadyRead(15000))
    out += server.readAllStandardOutput();
  return out.startsWith("PORT ") ? static_cast<quint16>(out.mid(5).trimmed().toUInt()) : 0;
}

double timeLftp(const QString& work, const QString& localDir, quint16 port) {
  const QString script = QDir(work).filePath(QStringLiteral("lftp.script"));
  QFile f(script);
  if (!f.open(QIODevice::WriteOnly)) return -1;
  f.write(QStringLiteral("set ftp:passive-mode off\nset net:max-retries 1\nset cmd:fail-exit yes\n"
                         "set xfer:clobber on\nopen -u %1,%2 -p %3 127.0.0.1\n"
                         "cd lftp/C0401/SRC\nlcd %4\nmput -a *.xml\nbye\n")
              .arg(kUser, kPassword)
              .arg(port)
              .arg(localDir)
              .toUtf8());
  f.close();
  QProcess lftp;
  QElapsedTimer timer;
  timer.start();
  lftp.start(QStringLiteral("lftp"), {QStringLiteral("-f"), script});
  if (!lftp.waitForFinished(600000) || lftp.exitCode() != 0) {
    std::printf("lftp failed: %s\n", lftp.readAllStandardError().constData());
    return -1;
  }
  return timer.elapsed() / 1000.0;
}

double timeOurs(const QString& work, quint16 port) {
  Quiet quiet;
  dt::shell::AppState app(quiet, quiet);
  app.stno = QStringLiteral("001");
  app.eInvPath = QDir(work).filePath(QStringLiteral("einv"));
  app.eFTPIP = QStringLiteral("127.0.0.1");
  app.ftpPort = port;
  app.eFTPACC = kUser;
  app.eFTPPWD = kPassword;
  app.eFTPpath = QStringLiteral("ours");
  app.getServerTime = QDateTime::currentDateTime();
  app.eventPump = [] {};
  dt::db::ConnectionSettings s;
  s.server = QStringLiteral("sqlite");
  s.database = QDir(work).filePath(QStringLiteral("local.db"));
  app.local.setSettings(s);
  app.local.open();
  dt::upload::InvoiceUpload upload;
  QElapsedTimer timer;
  timer.start();
  upload.INVUPLOAD(app, QStringLiteral("INVUPLOAD"));
  return timer.elapsed() / 1000.0;
}

// The transfers alone: our client sending the same files with nothing around them.
double timeClientAlone(const QString& localDir, quint16 port) {
  dt::upload::FtpClient client;
  QElapsedTimer timer;
  timer.start();
  client.connectToHost(QStringLiteral("127.0.0.1"), port);
  client.login(kUser, kPassword);
  client.changeDir(QStringLiteral("client"));
  for (const QString& name : QDir(localDir).entryList(QDir::Files, QDir::Name)) {
    client.storeFile(QDir(localDir).filePath(name), name);
  }
  client.quit();
  return timer.elapsed() / 1000.0;
}

// The invoice-log statements of the run, each timed alone on the database the run left
// (its written-rows and its "upload" rows): where the time goes besides the transfers.
void timeLogStatements(const QString& work, int n) {
  Quiet quiet;
  dt::shell::AppState app(quiet, quiet);
  app.stno = QStringLiteral("001");
  dt::db::ConnectionSettings s;
  s.server = QStringLiteral("sqlite");
  s.database = QDir(work).filePath(QStringLiteral("local.db"));
  app.local.setSettings(s);
  app.local.open();
  QElapsedTimer timer;
  timer.start();
  int confirmed = 0;
  for (int i = 1; i <= n; ++i) {
    const QString invno = QStringLiteral("AB%1").arg(i, 8, 10, QLatin1Char('0'));
    confirmed += dt::einvoice::chkVoidInvNO(app, invno, QStringLiteral("C0401"), fileName(i));
  }
  const double check = timer.restart() / 1000.0;
  for (int i = 1; i <= n; ++i) {
    const QString invno = QStringLiteral("AB%1").arg(i, 8, 10, QLatin1Char('0'));
    dt::einvoice::saveInvUPLog(app, app.stno, QStringLiteral("upload"), invno,
                               QStringLiteral("C0401"), fileName(i), QStringLiteral("1"),
                               QStringLiteral("上傳成功"));
  }
  const double log = timer.elapsed() / 1000.0;
  std::printf("  alone: %d x chkVoidInvNO %.2f s (%d confirmed), %d x saveInvUPLog %.2f s\n", n,
              check, confirmed, n, log);
}

int countFiles(const QString& dir) { return int(QDir(dir).entryList(QDir::Files).size()); }

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication qapp(argc, argv);
  const int n = qapp.arguments().size() > 1 ? qapp.arguments().at(1).toInt() : 2000;
  QTemporaryDir work;
  const QDir w(work.path());
  const QString home = w.filePath(QStringLiteral("home"));
  const QString lftpDir = w.filePath(QStringLiteral("lftp-src"));
  for (const QString& d : {home + "/ours/C0401/SRC", home + "/lftp/C0401/SRC", home + "/client",
                           lftpDir, w.filePath(QStringLiteral("einv/C0401/SRC")),
                           w.filePath(QStringLiteral("einv/C0401/BAK"))}) {
    QDir().mkpath(d);
  }
  {
    dt::db::ConnectionSettings s;
    s.server = QStringLiteral("sqlite");
    s.database = w.filePath(QStringLiteral("local.db"));
    dt::db::Connection c(s);
    c.open();
    dt::schema::ChkTable(c);
    writtenRows(c, n);
  }
  if (!writeFiles(w.filePath(QStringLiteral("einv/C0401/SRC")), n) || !writeFiles(lftpDir, n)) {
    std::printf("cannot write the files\n");
    return 1;
  }
  QProcess server;
  const quint16 port = startServer(server, home, w.filePath(QStringLiteral("server.log")));
  if (port == 0) {
    std::printf("the FTP server did not start\n");
    return 1;
  }
  std::printf("upload of %d waiting files (%.1f KB each) to pyftpdlib on loopback, active mode\n",
              n, document(1).size() / 1024.0);
  const double lftp = timeLftp(work.path(), lftpDir, port);
  const double ours = timeOurs(work.path(), port);
  const double alone = timeClientAlone(lftpDir, port);
  server.kill();
  server.waitForFinished();
  std::printf("  lftp mput -a: %7.2f s  (%d files on the server)\n", lftp,
              countFiles(home + "/lftp/C0401/SRC"));
  std::printf(
      "  INVUPLOAD:    %7.2f s  (%d files on the server, %d archived, %d left waiting)\n", ours,
      countFiles(home + "/ours/C0401/SRC"),
      countFiles(QDir(w.filePath(QStringLiteral("einv/C0401/BAK")))
                     .filePath(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd")))),
      countFiles(w.filePath(QStringLiteral("einv/C0401/SRC"))));
  std::printf("  ratio ours/lftp: %.2f (goal <= 1.2)\n", ours / lftp);
  std::printf("  FtpClient alone (STOR only): %.2f s (%d files on the server)\n", alone,
              countFiles(home + "/client"));
  timeLogStatements(work.path(), n);
  return 0;
}
