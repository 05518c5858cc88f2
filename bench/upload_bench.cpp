// The upload of many waiting files with their written-rows to a real FTP server (pyftpdlib on
// loopback), timed side by side with lftp sending the same files to the same server.
//
// The floor is lftp: a mature client doing only the transfers, in the same mode (active,
// ASCII type), the same files to the same kind of server, one command after the other as
// every FTP server accepts. It is the limit because the transfers are all it does; ours does
// more per file (the invoice-log check and entry, and the move into the archive) and hides
// that work behind the server's answers. The log entries of a run are committed without
// waiting for the disk each; the run pays one durable sync of the database's log at its end
// (so a power cut can at worst resend the files of the run it interrupted), where lftp pays
// none. Each side meets a fresh server, the rounds take turns at which side goes first, and
// the best round and the median round of each side are compared.
//
// Prints every round, both ratios and their RESULT lines.
#include "BenchResult.h"
#include "QuietState.h"
#include "db/Connection.h"
#include "logs/InvoiceLog.h"
#include "schema/ProgramTables.h"
#include "state/AppState.h"
#include "upload/FtpClient.h"
#include "upload/UploadTask.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

const QString kUser = QStringLiteral("bench");
const QString kPassword = QStringLiteral("Bench-Pa55");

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
               {QStringLiteral(DT_SOURCE_DIR "/tests/support/FtpTestServer.py"),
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
  dt::state::AppState app(quiet, quiet);
  app.settings.stno = QStringLiteral("001");
  app.settings.eInvPath = QDir(work).filePath(QStringLiteral("einv"));
  app.settings.eFTPIP = QStringLiteral("127.0.0.1");
  app.settings.eFTPPort = port;
  app.settings.eFTPACC = kUser;
  app.settings.eFTPPWD = kPassword;
  app.settings.eFTPPath = QStringLiteral("ours");
  app.serverStartTime = QDateTime::currentDateTime();
  app.eventPump = [] {};
  dt::db::ConnectionSettings s;
  s.server = QStringLiteral("sqlite");
  s.database = QDir(work).filePath(QStringLiteral("local.db"));
  app.local.setSettings(s);
  app.local.open();
  dt::upload::InvoiceUpload upload;
  QElapsedTimer timer;
  timer.start();
  upload.run(app, QStringLiteral("INVUPLOAD"));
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

// Sockets in TIME_WAIT on this machine. Each transfer leaves one behind for a minute, and
// with thousands of them the kernel's search for a free port slows every data connection
// down, so a side measured right after the other would pay for the other's transfers.
int timeWaitSockets() {
  int count = 0;
  for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    QFile f(QString::fromLatin1(table));
    if (!f.open(QIODevice::ReadOnly)) continue;
    for (const QByteArray& line : f.readAll().split('\n')) {
      const QList<QByteArray> fields = line.simplified().split(' ');
      if (fields.size() > 3 && fields.at(3) == "06") ++count;
    }
  }
  return count;
}

void waitForFreePorts(int files) {
  // A handful of transfers leaves too few sockets behind to matter.
  if (files < 100) return;
  QElapsedTimer timer;
  timer.start();
  while (timeWaitSockets() > 500 && timer.elapsed() < 70000) QThread::msleep(500);
}

struct Times {
  double lftp = 0, ours = 0, alone = 0, check = 0, log = 0;
};

// The invoice-log statements of the run, each timed alone on the database the run left
// (its written-rows and its "upload" rows): where the time goes besides the transfers.
void timeLogStatements(const QString& work, int n, Times& t) {
  Quiet quiet;
  dt::state::AppState app(quiet, quiet);
  app.settings.stno = QStringLiteral("001");
  dt::db::ConnectionSettings s;
  s.server = QStringLiteral("sqlite");
  s.database = QDir(work).filePath(QStringLiteral("local.db"));
  app.local.setSettings(s);
  app.local.open();
  QElapsedTimer timer;
  timer.start();
  for (int i = 1; i <= n; ++i) {
    const QString invno = QStringLiteral("AB%1").arg(i, 8, 10, QLatin1Char('0'));
    dt::logs::isFileConfirmedByWrittenRow(app, invno, QStringLiteral("C0401"), fileName(i));
  }
  t.check = timer.restart() / 1000.0;
  for (int i = 1; i <= n; ++i) {
    const QString invno = QStringLiteral("AB%1").arg(i, 8, 10, QLatin1Char('0'));
    dt::logs::addInvoiceLogRow(app, {.store = app.settings.stno,
                                     .saleNumber = QStringLiteral("upload"),
                                     .invoiceNumber = invno,
                                     .messageType = QStringLiteral("C0401"),
                                     .fileName = fileName(i),
                                     .status = dt::logs::InvoiceLogStatus::Done,
                                     .remark = QStringLiteral("上傳成功")});
  }
  t.log = timer.elapsed() / 1000.0;
}

int countFiles(const QString& dir) { return int(QDir(dir).entryList(QDir::Files).size()); }

// One round in a fresh folder: lftp and ours (in the order given), then our client alone.
bool runRound(int n, bool lftpFirst, Times& t) {
  QTemporaryDir work;
  const QDir w(work.path());
  const QString home = w.filePath(QStringLiteral("home"));
  const QString lftpDir = w.filePath(QStringLiteral("lftp-src"));
  const QString waiting = w.filePath(QStringLiteral("einv/C0401/SRC"));
  for (const QString& d : {home + "/ours/C0401/SRC", home + "/lftp/C0401/SRC", home + "/client",
                           lftpDir, waiting, w.filePath(QStringLiteral("einv/C0401/BAK"))}) {
    QDir().mkpath(d);
  }
  {
    dt::db::ConnectionSettings s;
    s.server = QStringLiteral("sqlite");
    s.database = w.filePath(QStringLiteral("local.db"));
    dt::db::Connection c(s);
    c.open();
    dt::schema::createOrUpgradeTables(c);
    writtenRows(c, n);
  }
  if (!writeFiles(waiting, n) || !writeFiles(lftpDir, n)) {
    std::printf("cannot write the files\n");
    return false;
  }
  // Each side meets a server of its own, started afresh: pyftpdlib slows down as it serves
  // thousands of data connections, and the side that came second would pay for that.
  const auto measure = [&](const std::function<double(quint16)>& side) {
    waitForFreePorts(n);
    QProcess server;
    const quint16 port = startServer(server, home, w.filePath(QStringLiteral("server.log")));
    if (port == 0) {
      std::printf("the FTP server did not start\n");
      return -1.0;
    }
    const double seconds = side(port);
    server.kill();
    server.waitForFinished();
    return seconds;
  };
  const auto lftpSide = [&](quint16 port) { return timeLftp(work.path(), lftpDir, port); };
  const auto ourSide = [&](quint16 port) { return timeOurs(work.path(), port); };
  if (lftpFirst) {
    t.lftp = measure(lftpSide);
    t.ours = measure(ourSide);
  } else {
    t.ours = measure(ourSide);
    t.lftp = measure(lftpSide);
  }
  t.alone = measure([&](quint16 port) { return timeClientAlone(lftpDir, port); });
  if (t.lftp < 0 || t.ours < 0 || t.alone < 0) return false;
  const int sent[] = {countFiles(home + "/lftp/C0401/SRC"), countFiles(home + "/ours/C0401/SRC"),
                      countFiles(home + "/client"), countFiles(waiting)};
  if (sent[0] != n || sent[1] != n || sent[2] != n || sent[3] != 0) {
    std::printf("incomplete: lftp %d, ours %d, client %d sent; %d left waiting\n", sent[0], sent[1],
                sent[2], sent[3]);
    return false;
  }
  timeLogStatements(work.path(), n, t);
  return true;
}

}  // namespace

// Arguments: number of files (2000), number of rounds (5). The machine may be shared, so each
// round is printed, the best times of the two sides are compared and so are the two sides of
// the median round (the median of the rounds' ratios); the
// rounds take turns at which side goes first, and each measurement waits until the ports of
// the one before are free.
int main(int argc, char* argv[]) {
  QCoreApplication qapp(argc, argv);
  const QStringList args = qapp.arguments();
  const int n = args.size() > 1 ? args.at(1).toInt() : 2000;
  const int rounds = args.size() > 2 ? args.at(2).toInt() : 5;
  if (n < 1 || rounds < 1) {
    std::printf("usage: upload_bench [FILES [ROUNDS]]  (defaults 2000 and 5)\n");
    return 2;
  }
  std::printf("upload of %d waiting files (%.1f KB each) to pyftpdlib on loopback, active mode\n",
              n, document(1).size() / 1024.0);
  QList<double> lftp, ours, alone, ratios;
  for (int r = 1; r <= rounds; ++r) {
    Times t;
    if (!runRound(n, r % 2 == 1, t)) return 1;
    std::printf(
        "  round %d: lftp mput -a %6.2f s | INVUPLOAD %6.2f s (ratio %.2f) | FtpClient STOR only "
        "%6.2f s | alone: isFileConfirmedByWrittenRow x%d %.2f s, addInvoiceLogRow x%d %.2f s\n",
        r, t.lftp, t.ours, t.ours / t.lftp, t.alone, n, t.check, n, t.log);
    std::fflush(stdout);
    lftp << t.lftp;
    ours << t.ours;
    alone << t.alone;
    ratios << t.ours / t.lftp;
  }
  const double bestLftp = *std::min_element(lftp.begin(), lftp.end());
  const double bestOurs = *std::min_element(ours.begin(), ours.end());
  const double bestAlone = *std::min_element(alone.begin(), alone.end());
  std::printf("  best: lftp %.2f s, INVUPLOAD %.2f s; FtpClient STOR only / lftp %.2f\n", bestLftp,
              bestOurs, bestAlone / bestLftp);
  std::printf("  median: lftp %.2f s, INVUPLOAD %.2f s, ratio of the median round %.2f\n",
              median(lftp), median(ours), median(ratios));
  printResult("upload_ratio_best", bestOurs / bestLftp, Goal::AtMost, 1.0);
  printResult("upload_ratio_median", median(ratios), Goal::AtMost, 1.1);
  return 0;
}
