// The status of a store with 1,000,000 invoice-log rows and 100,000 point-of-sale invoices
// on the embedded engine: builds that database once (the point-of-sale tables of the demo
// store, the program's own tables with their indexes), then prints the time of one reading
// of the status. There is no floor: the goal is a time the operator does not wait for (under
// a second), and the RESULT line is that time.
#include "BenchResult.h"
#include "db/Connection.h"
#include "db/SqlText.h"
#include "schema/ProgramTables.h"
#include "status/StoreStatusReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// The size of the store (--invoices, --log-rows on the command line).
int storeInvoices = 100000;
int storeLogRows = 1000000;
constexpr int kDueInvoices = 500;  // the newest ones, not yet written
constexpr int kDays = 60;          // the invoices spread over these days before now

// The point-of-sale tables and the program's own, made through the engine.
bool createTables(dt::db::Connection& db) {
  QFile schema(QStringLiteral(DT_SOURCE_DIR "/src/demo/pos_schema.sql"));
  if (!schema.open(QIODevice::ReadOnly)) {
    std::printf("cannot read %s\n", qPrintable(schema.fileName()));
    return false;
  }
  for (const QString& batch : dt::db::scriptBatches(QString::fromUtf8(schema.readAll()))) {
    db.executeBatch(batch);
  }
  dt::schema::createOrUpgradeTables(db);
  return true;
}

QString timeText(const QDateTime& t) {
  return t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
}
QString invno(int i) { return QStringLiteral("AB%1").arg(i, 8, 10, QLatin1Char('0')); }

// Runs one insert of many rows at a time.
class RowBatch {
 public:
  RowBatch(dt::db::Connection& db, QString head) : m_db(db), m_head(std::move(head)) {}
  ~RowBatch() { flush(); }
  void add(const QString& values) {
    m_rows << values;
    if (m_rows.size() == kRowsPerInsert) flush();
  }
  void flush() {
    if (m_rows.isEmpty()) return;
    m_db.execute(m_head + m_rows.join(QLatin1Char(',')));
    m_rows.clear();
  }

 private:
  static constexpr int kRowsPerInsert = 500;
  dt::db::Connection& m_db;
  QString m_head;
  QStringList m_rows;
};

QDateTime issuedAt(const QDateTime& now, int i) {
  return now.addSecs(-static_cast<qint64>(storeInvoices - i) * kDays * 86400 / storeInvoices);
}

void fillInvoices(dt::db::Connection& db, const QDateTime& now) {
  RowBatch sales(db, QStringLiteral("insert into p_salsth (stno,salno,macid,saltm,bizno) values "));
  RowBatch invoices(db, QStringLiteral("insert into P_INVDTL (stno,salno,serial,invno,saldt,invdt,"
                                       "RADM,invstno,void,crtXml) values "));
  for (int i = 0; i < storeInvoices; ++i) {
    const QString salno = QStringLiteral("S%1").arg(i, 9, 10, QLatin1Char('0'));
    const QString when = timeText(issuedAt(now, i));
    sales.add(
        QStringLiteral("('001','%1','01','%2',%3)")
            .arg(salno, when, i % 10 == 0 ? QStringLiteral("'12345678'") : QStringLiteral("NULL")));
    const QString written =
        i >= storeInvoices - kDueInvoices
            ? QStringLiteral("NULL")
            : QLatin1Char('\'') + timeText(issuedAt(now, i).addSecs(600)) + QLatin1Char('\'');
    invoices.add(QStringLiteral("('001','%1',1,'%2','%3','%3','1234','001',0,%4)")
                     .arg(salno, invno(i), when, written));
  }
}

// Ten rows per invoice: written and uploaded rows, with refusals and failures among them.
void fillLog(dt::db::Connection& db, const QDateTime& now) {
  RowBatch rows(db, QStringLiteral("insert into s_invuplog (stno,serial,invno,salno,ssts,filnm,"
                                   "sts2,remak,usrid,entdt) values "));
  for (int n = 0; n < storeLogRows; ++n) {
    const int i = n % storeInvoices;
    const int serial = n / storeInvoices + 1;
    const QString status = serial == 3 ? QStringLiteral("2")
                                       : (serial == 5 ? QStringLiteral("3") : QStringLiteral("1"));
    rows.add(QStringLiteral("('001',%1,'%2','%3','C0401','12345678_%2_20260101000000.xml','%4','',"
                            "'DT','%5')")
                 .arg(serial)
                 .arg(invno(i),
                      serial % 2 == 0 ? QStringLiteral("upload") : QStringLiteral("Verify"), status,
                      timeText(issuedAt(now, i).addSecs(serial * 60))));
  }
}

void fillRows(dt::db::Connection& db, const QDateTime& now) {
  dt::db::Transaction transaction(db);
  fillInvoices(db, now);
  fillLog(db, now);
  transaction.commit();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  storeInvoices =
      optionValue(app.arguments(), "--invoices", QString::number(storeInvoices)).toInt();
  storeLogRows = optionValue(app.arguments(), "--log-rows", QString::number(storeLogRows)).toInt();
  if (storeInvoices <= kDueInvoices || storeLogRows < 1) {
    std::printf("usage: status_bench [--invoices N (more than %d)] [--log-rows N]\n", kDueInvoices);
    return 2;
  }
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("store.db"));
  const QDateTime now = QDateTime::currentDateTime();
  QElapsedTimer build;
  build.start();
  dt::db::ConnectionSettings settings;
  settings.server = QStringLiteral("sqlite");
  settings.database = file;
  dt::db::Connection db(settings);
  db.open();
  if (!createTables(db)) return 1;
  fillRows(db, now);
  std::printf("built %d invoices and %d invoice-log rows in %.1f s\n", storeInvoices, storeLogRows,
              build.nsecsElapsed() / 1e9);

  const dt::status::StatusSources sources{QStringLiteral("001"),
                                          dir.filePath(QStringLiteral("einv")),
                                          dt::einvoice::MigVersion::V31, 0};
  QElapsedTimer timer;
  timer.start();
  const dt::status::StoreStatus status = dt::status::readStoreStatus(db, sources, now);
  const double seconds = timer.nsecsElapsed() / 1e9;
  std::printf("status %s: C0401 due %d, refused %d, uploaded in 7 days %d\n",
              qPrintable(dt::status::stateWord(status.state)), status.types.front().due,
              status.types.front().refused, status.types.front().uploaded7Days);
  std::printf("one status: %.3f s\n", seconds);
  printResult("status_seconds", seconds, Goal::AtMost, 1.0);
  return 0;
}
