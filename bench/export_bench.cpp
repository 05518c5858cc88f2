// The C0401 export of many due invoices (five lines each) on the embedded engine, against a
// floor program that does the same work straight on SQLite's C API.
//
// The floor is the limit because it is exactly the export's work with nothing of ours in
// between: the same tables with the same keys and the program's index on the invoice log
// (without it the numbering of each log row walks the whole log), the same statements
// (written for SQLite), the same document bytes, each file flushed to the disk (file, then
// folder) before the mark, one transaction per record for the mark and its log row, each
// commit flushed (WAL, synchronous=FULL, as the engine runs), and the same walk: the keys of
// the due invoices read first, each invoice read again by the selection restricted to its
// key when its turn comes (so that neither side holds every due record). What remains on our
// side is the engine's translation, the documents' building and the program's bookkeeping.
//
// Prints records per second and the growth of the peak resident memory per due record for
// each size, how our cost per record and peak grow with the size, and the RESULT lines of the
// first size. Each measured run is a process of its own, so that one run's peak does not
// hide the other's.
#include "BenchResult.h"
#include "QuietState.h"
#include "checks/MessageCheck.h"
#include "db/Connection.h"
#include "db/SqlText.h"
#include "einvoice/MessageExports.h"
#include "schema/ProgramTables.h"
#include "state/AppState.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr int kLines = 5;

// ---------------------------------------------------------------- the data, both sides

QString salno(int i) { return QStringLiteral("S%1").arg(i, 7, 10, QLatin1Char('0')); }
QString invno(int i) { return QStringLiteral("AB%1").arg(i, 8, 10, QLatin1Char('0')); }
QString invdt(int i) {
  return QStringLiteral("2017-02-03 10:%1:%2.000")
      .arg(i / 60 % 60, 2, 10, QLatin1Char('0'))
      .arg(i % 60, 2, 10, QLatin1Char('0'));
}

// The rows of `n` invoices as insert statements; the same texts fill both databases.
QStringList fillSql(int n) {
  QStringList sql;
  sql << QStringLiteral(
      "insert into p_store (stno,stnm,bizno,addres,tel,fax,CMCON) values ('001','測試門市',"
      "'12345675','台北市中正區重慶南路一段122號','02-23456789','02-23456780','王大明')");
  for (int m = 1; m <= kLines; ++m) {
    sql << QStringLiteral(
               "insert into p_items (merno,mernm,saltax,price) values ('M%1','商品%1',"
               "'%2',10.5)")
               .arg(m)
               .arg(m == kLines ? 2 : 1);
  }
  for (int i = 1; i <= n; ++i) {
    sql << QStringLiteral(
               "insert into p_salsth (stno,salno,macid,saltm) values ('001','%1',"
               "'01','%2')")
               .arg(salno(i), invdt(i));
    for (int s = 1; s <= kLines; ++s) {
      sql << QStringLiteral(
                 "insert into p_salstd (stno,salno,macid,seq,merno,qty,price,total,"
                 "heatax,saltax) values ('001','%1','01',%2,'M%2',%2,10.5,%3,%4,0)")
                 .arg(salno(i))
                 .arg(s)
                 .arg(s * 10.5)
                 .arg(s == 3 ? 1 : 0);
    }
    sql << QStringLiteral(
               "insert into P_INVDTL (stno,salno,serial,invno,saldt,invdt,RADM,ikey,"
               "invstno,itax,iamt,amt,freetax,blPrt) values ('001','%1',1,'%2','%3',"
               "'%3','1234','','001',5,95,100,0,'Y')")
               .arg(salno(i), invno(i), invdt(i));
  }
  return sql;
}

long vmHwmKb() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QString text = QString::fromLatin1(f.readAll());
  const auto m = QRegularExpression(QStringLiteral("VmHWM:\\s+(\\d+)")).match(text);
  return m.hasMatch() ? m.captured(1).toLong() : -1;
}

// ---------------------------------------------------------------- our program

dt::db::ConnectionSettings engineSettings(const QString& file) {
  dt::db::ConnectionSettings s;
  s.server = QStringLiteral("sqlite");
  s.database = file;
  return s;
}

// The point-of-sale tables of the demo and the tests.
QString posSchemaPath() { return QStringLiteral(DT_SOURCE_DIR "/src/demo/pos_schema.sql"); }

bool prepareOurs(const QString& file, int n) {
  dt::db::Connection c(engineSettings(file));
  c.open();
  dt::schema::createOrUpgradeTables(c);
  QFile schema(posSchemaPath());
  if (!schema.open(QIODevice::ReadOnly)) {
    std::printf("cannot read %s\n", qPrintable(schema.fileName()));
    return false;
  }
  for (const QString& batch : dt::db::scriptBatches(QString::fromUtf8(schema.readAll()))) {
    c.execute(batch);
  }
  c.beginTransaction();
  for (const QString& sql : fillSql(n)) c.execute(sql);
  c.commit();
  return true;
}

void runOurs(const QString& file, const QString& root) {
  Quiet quiet;
  dt::state::AppState app(quiet, quiet);
  app.settings.stno = QStringLiteral("001");
  app.settings.eInvPath = root;
  app.eventPump = [] {};
  app.local.setSettings(engineSettings(file));
  app.local.open();
  dt::einvoice::exportInvoices(app, QStringLiteral("INVC0401"));
}

// ---------------------------------------------------------------- the floor

void exec(sqlite3* db, const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    std::printf("sqlite: %s\n  in: %.120s\n", message, sql.c_str());
    sqlite3_free(message);
  }
}

const char* const kFloorSchema =
    "CREATE TABLE p_store (stno TEXT PRIMARY KEY, stnm TEXT, bizno TEXT, addres TEXT, tel TEXT,"
    " fax TEXT, CMCON TEXT);"
    "CREATE TABLE p_items (merno TEXT PRIMARY KEY, mernm TEXT, saltax TEXT, price REAL);"
    "CREATE TABLE p_salsth (stno TEXT, salno TEXT, macid TEXT, saltm TEXT, bizno TEXT, custno "
    "TEXT, PRIMARY KEY (stno, salno));"
    "CREATE TABLE p_salstd (stno TEXT, salno TEXT, macid TEXT, seq INT, merno TEXT, qty REAL, "
    "price REAL, total REAL, heatax REAL, saltax REAL, PRIMARY KEY (stno, salno, seq));"
    "CREATE TABLE P_INVDTL (stno TEXT, salno TEXT, serial INT, invno TEXT, saldt TEXT, invdt "
    "TEXT, RADM TEXT, ikey TEXT, invstno TEXT, itax REAL, iamt REAL, amt REAL, freetax REAL, "
    "CaType TEXT, CaID1 TEXT, CaID2 TEXT, blDon INT, blPrt TEXT, DonCode TEXT, void INT, crtXml "
    "TEXT, crtXml2 TEXT, ReupDT TEXT, PRIMARY KEY (stno, salno, serial));"
    "CREATE TABLE s_invuplog (stno TEXT NOT NULL, serial INT NOT NULL, invno TEXT NOT NULL, "
    "salno TEXT, ssts TEXT, filnm TEXT, sts2 TEXT, remak TEXT, usrid TEXT, entdt TEXT, PRIMARY "
    "KEY (stno, serial, invno));"
    // The program's own index on the log (its numbering and the upload's check read by it).
    "CREATE INDEX IX_s_invuplog_invno ON s_invuplog (invno, stno, serial);";

void prepareFloor(const QString& file, int n) {
  sqlite3* db = nullptr;
  sqlite3_open(file.toUtf8().constData(), &db);
  exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
  exec(db, kFloorSchema);
  exec(db, "BEGIN");
  for (const QString& sql : fillSql(n)) exec(db, sql.toStdString());
  exec(db, "COMMIT");
  sqlite3_close(db);
}

struct FloorInvoice {
  std::string stno, salno, invno, invdt, seller, stnm, addres, radm, blPrt;
  double itax = 0, iamt = 0, amt = 0, freetax = 0;
};

std::string col(sqlite3_stmt* s, int i) {
  const unsigned char* t = sqlite3_column_text(s, i);
  return t ? reinterpret_cast<const char*>(t) : "";
}

std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

std::string esc(const std::string& v) {
  std::string out;
  for (char c : v) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else
      out += c;
  }
  return out;
}

void element(std::string& doc, int depth, const char* name, const std::string& value) {
  doc.append(static_cast<size_t>(depth) * 2, ' ');
  doc += std::string("<") + name + ">" + esc(value) + "</" + name + ">\r\n";
}

// The C0401 document of this bench's invoices: consumer, no carrier, not donated.
std::string floorDocument(const FloorInvoice& r, sqlite3_stmt* lines) {
  std::string d =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Invoice xmlns=\"urn:GEINV:eInvoiceMessage:"
      "C0401:3.1\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation="
      "\"urn:GEINV:eInvoiceMessage:C0401:3.1 C0401.xsd\">\r\n  <Main>\r\n";
  element(d, 2, "InvoiceNumber", r.invno);
  element(d, 2, "InvoiceDate", r.invdt.substr(0, 4) + r.invdt.substr(5, 2) + r.invdt.substr(8, 2));
  element(d, 2, "InvoiceTime", r.invdt.substr(11, 8));
  d += "    <Seller>\r\n";
  element(d, 3, "Identifier", r.seller);
  element(d, 3, "Name", r.stnm);
  element(d, 3, "Address", r.addres);
  d += "    </Seller>\r\n    <Buyer>\r\n";
  element(d, 3, "Identifier", "0000000000");
  element(d, 3, "Name", "0000000000");
  d += "    </Buyer>\r\n";
  element(d, 2, "InvoiceType", "07");
  element(d, 2, "DonateMark", "0");
  element(d, 2, "PrintMark", r.blPrt);
  element(d, 2, "RandomNumber", r.radm);
  d += "  </Main>\r\n  <Details>\r\n";
  bool free = false, taxed = false;
  while (sqlite3_step(lines) == SQLITE_ROW) {
    d += "    <ProductItem>\r\n";
    element(d, 3, "Description", col(lines, 2));
    element(d, 3, "Quantity", num(sqlite3_column_double(lines, 3)));
    element(d, 3, "UnitPrice", num(sqlite3_column_double(lines, 4)));
    element(d, 3, "Amount", num(sqlite3_column_double(lines, 5)));
    element(d, 3, "SequenceNumber", col(lines, 0));
    if (sqlite3_column_double(lines, 6) > 0) element(d, 3, "Remark", "健康捐");
    d += "    </ProductItem>\r\n";
    (col(lines, 8) == "2" ? free : taxed) = true;
  }
  d += "  </Details>\r\n  <Amount>\r\n";
  element(d, 2, "SalesAmount", std::to_string(std::llround(r.iamt) + std::llround(r.itax)));
  element(d, 2, "FreeTaxSalesAmount", std::to_string(std::llround(r.freetax)));
  element(d, 2, "ZeroTaxSalesAmount", "0");
  element(d, 2, "TaxType", free && taxed ? "9" : free ? "3" : "1");
  element(d, 2, "TaxRate", "0.05");
  element(d, 2, "TaxAmount", "0");
  element(d, 2, "TotalAmount", std::to_string(std::llround(r.amt)));
  return d + "  </Amount>\r\n</Invoice>\r\n";
}

const char* const kFloorSelection =
    "SELECT a.stno,a.salno,a.invno,a.invdt,c.bizno,c.stnm,c.addres,a.radm,ifnull(a.blPrt,'N'),"
    "a.itax,a.iamt,a.amt,a.freetax FROM P_INVDTL a LEFT JOIN p_salsth b ON a.stno=b.stno AND "
    "a.salno=b.salno LEFT JOIN p_store c ON a.invstno=c.stno WHERE a.RADM IS NOT NULL AND "
    "a.crtXml IS NULL";

struct FloorKey {
  std::string stno, salno, invno;
};

// The keys of the due invoices, in the selection's order.
std::vector<FloorKey> floorKeys(sqlite3* db) {
  const std::string sql =
      std::string("SELECT due.stno,due.salno,due.invno FROM (") + kFloorSelection + ") due";
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
  std::vector<FloorKey> out;
  while (sqlite3_step(s) == SQLITE_ROW) out.push_back({col(s, 0), col(s, 1), col(s, 2)});
  sqlite3_finalize(s);
  return out;
}

// One due invoice, read again by the selection restricted to its key; false when it is no
// longer due.
bool floorRecordOf(sqlite3_stmt* s, const FloorKey& k, FloorInvoice& r) {
  sqlite3_reset(s);
  sqlite3_bind_text(s, 1, k.stno.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(s, 2, k.salno.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(s, 3, k.invno.c_str(), -1, SQLITE_TRANSIENT);
  if (sqlite3_step(s) != SQLITE_ROW) return false;
  r = {col(s, 0),
       col(s, 1),
       col(s, 2),
       col(s, 3),
       col(s, 4),
       col(s, 5),
       col(s, 6),
       col(s, 7),
       col(s, 8),
       sqlite3_column_double(s, 9),
       sqlite3_column_double(s, 10),
       sqlite3_column_double(s, 11),
       sqlite3_column_double(s, 12)};
  sqlite3_reset(s);
  return true;
}

std::string writeFloorFile(const std::string& dir, const FloorInvoice& r, const std::string& doc) {
  for (time_t t = std::time(nullptr);; ++t) {
    tm local{};
    localtime_r(&t, &local);
    char stamp[16];
    std::strftime(stamp, sizeof stamp, "%m%d%H%M%S", &local);
    const std::string name = r.seller + "_" + r.invno + "_" + stamp + ".xml";
    const int fd = ::open((dir + "/" + name).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) continue;
    if (::write(fd, doc.data(), doc.size()) != static_cast<ssize_t>(doc.size()))
      std::printf("short write\n");
    // On the disk before its mark, as the program does: the file, then its folder.
    if (::fsync(fd) != 0) std::printf("fsync failed\n");
    ::close(fd);
    const int folder = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (folder < 0 || ::fsync(folder) != 0) std::printf("folder fsync failed\n");
    if (folder >= 0) ::close(folder);
    return name;
  }
}

void floorRecord(sqlite3* db, const std::string& dir, const FloorInvoice& r) {
  const std::string linesSql =
      "SELECT a.seq,a.merno,b.mernm,a.qty,round(a.price,4),round(a.total,4),a.heatax,a.saltax,"
      "ifnull(b.saltax,'1') FROM p_salstd a LEFT JOIN p_items b ON a.merno=b.merno WHERE "
      "a.stno='" +
      r.stno + "' AND a.salno='" + r.salno + "'";
  sqlite3_stmt* lines = nullptr;
  sqlite3_prepare_v2(db, linesSql.c_str(), -1, &lines, nullptr);
  const std::string doc = floorDocument(r, lines);
  sqlite3_finalize(lines);
  const std::string name = writeFloorFile(dir, r, doc);
  const std::string now = "strftime('%Y-%m-%d %H:%M:%f','now','localtime')";
  exec(db, "BEGIN");
  exec(db, "UPDATE P_INVDTL SET crtXml=" + now + " WHERE stno='" + r.stno + "' AND salno='" +
               r.salno + "' AND invno='" + r.invno + "' AND crtXml IS NULL");
  sqlite3_stmt* seq = nullptr;
  const std::string seqSql = "SELECT ifnull(max(serial),0)+1 FROM s_invuplog WHERE stno='" +
                             r.stno + "' AND invno='" + r.invno + "'";
  sqlite3_prepare_v2(db, seqSql.c_str(), -1, &seq, nullptr);
  sqlite3_step(seq);
  const long long serial = sqlite3_column_int64(seq, 0);
  sqlite3_finalize(seq);
  exec(db,
       "INSERT INTO s_invuplog (stno,serial,invno,salno,ssts,filnm,sts2,remak,usrid,entdt) "
       "VALUES ('" +
           r.stno + "'," + std::to_string(serial) + ",'" + r.invno + "','" + r.salno +
           "','C0401','" + name + "','1','產檔成功','DT'," + now + ")");
  exec(db, "COMMIT");
}

void runFloor(const QString& file, const QString& root) {
  sqlite3* db = nullptr;
  sqlite3_open(file.toUtf8().constData(), &db);
  exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;");
  const std::string dir = (root + QStringLiteral("/C0401/SRC")).toStdString();
  QDir().mkpath(QString::fromStdString(dir));
  const std::string recordSql = std::string("SELECT * FROM (") + kFloorSelection +
                                ") due WHERE due.stno=? AND due.salno=? AND due.invno=?";
  sqlite3_stmt* record = nullptr;
  sqlite3_prepare_v2(db, recordSql.c_str(), -1, &record, nullptr);
  FloorInvoice r;
  for (const FloorKey& k : floorKeys(db)) {
    if (floorRecordOf(record, k, r)) floorRecord(db, dir, r);
  }
  sqlite3_finalize(record);
  sqlite3_close(db);
}

// ---------------------------------------------------------------- driver

// Child: one measured run; prints "seconds hwmBeforeKb hwmAfterKb files".
int child(const QString& side, const QString& file, const QString& root) {
  const long before = vmHwmKb();
  QElapsedTimer timer;
  timer.start();
  if (side == QLatin1String("ours"))
    runOurs(file, root);
  else
    runFloor(file, root);
  const double seconds = timer.nsecsElapsed() / 1e9;
  const long after = vmHwmKb();
  const qsizetype files = QDir(root + QStringLiteral("/C0401/SRC")).entryList(QDir::Files).size();
  std::printf("%f %ld %ld %lld\n", seconds, before, after, static_cast<long long>(files));
  return 0;
}

struct Figures {
  double seconds = 0;
  long before = 0, after = 0, files = 0;
};

Figures measure(const QString& self, const QString& side, const QString& file,
                const QString& root) {
  QProcess p;
  p.start(self, {QStringLiteral("--child"), side, file, root});
  p.waitForFinished(-1);
  const QStringList f = QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char(' '));
  if (f.size() < 4) {
    std::printf("%s run failed: %s\n", qPrintable(side), p.readAllStandardError().constData());
    return {};
  }
  return {f[0].toDouble(), f[1].toLong(), f[2].toLong(), f[3].trimmed().toLong()};
}

QByteArray firstFile(const QString& root) {
  const QDir src(root + QStringLiteral("/C0401/SRC"));
  const QStringList names = src.entryList({QStringLiteral("*_AB00000001_*")}, QDir::Files);
  QFile f(src.filePath(names.value(0)));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The schema and field-rule check of one document, which ours runs before every file: its
// own rate, and ours' rate without it.
void printCheckCost(const QByteArray& document, double oursPerSecond) {
  const dt::checks::MessageCheck check(QStringLiteral("C0401"), dt::checks::schemaDirectory());
  constexpr int kRounds = 5000;
  QElapsedTimer timer;
  timer.start();
  for (int i = 0; i < kRounds; ++i) check.check(document);
  const double each = timer.nsecsElapsed() / 1e9 / kRounds;
  std::printf("  check: %8.0f documents/s; ours without it ~%8.0f records/s\n", 1 / each,
              1 / (1 / oursPerSecond - each));
}

struct Comparison {
  int n = 0;
  Figures ours, floor;
  double kbPerRecord(const Figures& f) const { return double(f.after - f.before) / n; }
};

// One size: both databases filled, each side run once in a process of its own. False when
// a side failed or did not write a file for every due invoice.
bool benchmark(const QString& self, int n, Comparison& out) {
  QTemporaryDir dir;
  const QString ours = dir.filePath(QStringLiteral("ours.db"));
  const QString floor = dir.filePath(QStringLiteral("floor.db"));
  if (!prepareOurs(ours, n)) return false;
  prepareFloor(floor, n);
  const QString oursRoot = dir.filePath(QStringLiteral("ours"));
  const QString floorRoot = dir.filePath(QStringLiteral("floor"));
  QDir().mkpath(oursRoot);
  QDir().mkpath(floorRoot);
  out = {n, measure(self, QStringLiteral("ours"), ours, oursRoot),
         measure(self, QStringLiteral("floor"), floor, floorRoot)};
  const bool same = !firstFile(oursRoot).isEmpty() && firstFile(oursRoot) == firstFile(floorRoot);
  std::printf(
      "%d due C0401 invoices x %d lines (files written: ours %ld, floor %ld; same "
      "bytes: %s)\n",
      n, kLines, out.ours.files, out.floor.files, same ? "yes" : "NO");
  std::printf("  ours : %8.0f records/s  peak RSS %6ld -> %6ld KB (+%.2f KB per record)\n",
              n / out.ours.seconds, out.ours.before, out.ours.after, out.kbPerRecord(out.ours));
  std::printf("  floor: %8.0f records/s  peak RSS %6ld -> %6ld KB (+%.2f KB per record)\n",
              n / out.floor.seconds, out.floor.before, out.floor.after, out.kbPerRecord(out.floor));
  std::printf("  ratio ours/floor: %.2f\n", out.floor.seconds / out.ours.seconds);
  printCheckCost(firstFile(oursRoot), n / out.ours.seconds);
  std::fflush(stdout);
  return out.ours.files == n && out.floor.files == n;
}

// How our export scales: the cost of a record and the peak memory at each size, against the
// first (smallest) size.
void printScale(const QList<Comparison>& runs) {
  if (runs.size() < 2) return;
  const Comparison& base = runs.front();
  std::printf("scale of our export (against %d due invoices):\n", base.n);
  for (const Comparison& c : runs) {
    std::printf("  %7d: %7.1f us per record (x%.2f), peak RSS %7ld KB (%+.1f MB)\n", c.n,
                c.ours.seconds / c.n * 1e6, (c.ours.seconds / c.n) / (base.ours.seconds / base.n),
                c.ours.after, (c.ours.after - base.ours.after) / 1024.0);
  }
}

}  // namespace

// Arguments: --sizes 10000,50000,100000 (the numbers of due invoices; the RESULT lines are of
// the first size).
int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() == 5 && args[1] == QLatin1String("--child")) {
    return child(args[2], args[3], args[4]);
  }
  QList<Comparison> runs;
  const QString sizes = optionValue(args, "--sizes", QStringLiteral("10000,50000,100000"));
  for (const QString& size : sizes.split(QLatin1Char(','))) {
    Comparison c;
    if (size.toInt() < 1 || !benchmark(app.applicationFilePath(), size.toInt(), c)) return 1;
    runs << c;
  }
  printScale(runs);
  const Comparison& first = runs.front();
  printResult("export_ratio", first.floor.seconds / first.ours.seconds, Goal::AtLeast, 0.8);
  printResult("export_kb_per_record", first.kbPerRecord(first.ours), Goal::AtMost, 1.0);
  return 0;
}
