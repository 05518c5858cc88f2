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
// key when its turn comes (so that neither side holds every due record). Every document is
// validated against its message schema before it is written, as the program must: libxml2
// parses it and validates the tree with a validator made once. What remains on our side is
// the engine's translation, the documents' building, the field rules and the program's
// bookkeeping.
//
// The disk's speed drifts on a shared machine, so at the first size the two sides run in
// rounds (three by default), taking turns at going first, each run on a fresh copy of the same
// database; the ratio is the median of the rounds' ratios. The larger sizes (a store cut off
// for weeks) run once each side, then ours once more, largest first, and show how our cost
// per record (each size's best run) and our peak memory grow. Every run's files are kept until
// the benchmark ends: deleting thousands of files sets a disk mounted with online discard
// freeing their blocks, and the next run's flushes were seen to take twice as long.
//
// Prints records per second, processor time per record and the growth of the peak resident
// memory per due record, and the RESULT lines. Each measured run is a process of its own, so
// that one run's peak does not hide the other's.
#include "BenchResult.h"
#include "QuietState.h"
#include "checks/MessageCheck.h"
#include "db/Connection.h"
#include "db/SqlText.h"
#include "einvoice/MessageExports.h"
#include "schema/ProgramTables.h"
#include "state/AppState.h"

#include "ExportFloor.h"

#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>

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

bool prepareOurs(const QString& file, const QStringList& fill) {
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
  for (const QString& sql : fill) c.execute(sql);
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

// ---------------------------------------------------------------- driver

// Processor time of this process so far: in the program, and in the kernel on its behalf.
std::pair<double, double> cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
  return {seconds(usage.ru_utime), seconds(usage.ru_stime)};
}

// Child: one measured run; prints "seconds userSeconds kernelSeconds hwmBeforeKb hwmAfterKb
// files".
int child(const QString& side, const QString& file, const QString& root) {
  const long before = vmHwmKb();
  const auto [userBefore, kernelBefore] = cpuSeconds();
  QElapsedTimer timer;
  timer.start();
  if (side == QLatin1String("ours"))
    runOurs(file, root);
  else
    runFloor(file, root);
  const double seconds = timer.nsecsElapsed() / 1e9;
  const auto [userAfter, kernelAfter] = cpuSeconds();
  const long after = vmHwmKb();
  const qsizetype files = QDir(root + QStringLiteral("/C0401/SRC")).entryList(QDir::Files).size();
  std::printf("%f %f %f %ld %ld %lld\n", seconds, userAfter - userBefore,
              kernelAfter - kernelBefore, before, after, static_cast<long long>(files));
  return 0;
}

struct Figures {
  double seconds = 0, user = 0, kernel = 0;
  long before = 0, after = 0, files = 0;
};

Figures measure(const QString& self, const QString& side, const QString& file,
                const QString& root) {
  QProcess p;
  p.start(self, {QStringLiteral("--child"), side, file, root});
  p.waitForFinished(-1);
  const QStringList f = QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char(' '));
  if (f.size() < 6) {
    std::printf("%s run failed: %s\n", qPrintable(side), p.readAllStandardError().constData());
    return {};
  }
  return {f[0].toDouble(), f[1].toDouble(), f[2].toDouble(),
          f[3].toLong(),   f[4].toLong(),   f[5].trimmed().toLong()};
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
  // A finding would add a log row per record: the documents must pass clean.
  std::printf(
      "  check: %8.0f documents/s (the floor's parse and validation alone %8.0f/s), findings "
      "%zu; ours without it ~%8.0f records/s\n",
      1 / each, 1 / floorCheckSeconds(document, kRounds), check.check(document).size(),
      1 / (1 / oursPerSecond - each));
}

// Every run of one side at one size.
struct Side {
  QList<Figures> runs;
  QList<double> seconds() const {
    QList<double> out;
    for (const Figures& f : runs) out << f.seconds;
    return out;
  }
  double medianSeconds() const { return median(seconds()); }
  double bestSeconds() const {
    const QList<double> all = seconds();
    return *std::min_element(all.begin(), all.end());
  }
  // The run whose peak memory grew most.
  const Figures& peak() const {
    return *std::max_element(runs.begin(), runs.end(), [](const Figures& a, const Figures& b) {
      return a.after - a.before < b.after - b.before;
    });
  }
};

struct Comparison {
  int n = 0;
  // The prepared databases and every run's files, removed when the benchmark ends.
  std::shared_ptr<QTemporaryDir> dir;
  Side ours, floor;
  QList<double> ratios;  // floor time / our time, one per round
  double kbPerRecord(const Side& s) const { return double(s.peak().after - s.peak().before) / n; }
};

// Copies the prepared database `from` (with its log, if one is left) to `to`.
bool copyDatabase(const QString& from, const QString& to) {
  for (const QString& suffix : {QString(), QStringLiteral("-wal")}) {
    if (QFile::exists(from + suffix) && !QFile::copy(from + suffix, to + suffix)) return false;
  }
  return true;
}

// One run of one side on a fresh copy of its prepared database; false when it did not write
// a file for every due invoice.
bool runSide(const QString& self, const QString& side, const QString& prepared, const QString& work,
             int n, Figures& out, QByteArray* first) {
  const QString db = work + QStringLiteral(".db");
  if (!copyDatabase(prepared, db)) {
    std::printf("cannot copy %s\n", qPrintable(prepared));
    return false;
  }
  QDir().mkpath(work);
  // The copy's pages (and the previous run's) go to the disk now: a run's first flush would
  // otherwise carry them.
  ::sync();
  out = measure(self, side, db, work);
  if (first) *first = firstFile(work);
  return out.files == n;
}

void printSide(const char* label, const Side& s, int n) {
  for (const Figures& f : s.runs) {
    std::printf(
        "  %s: %8.0f records/s  per record: program %5.0f us, kernel %5.0f us  peak RSS %6ld -> "
        "%6ld KB\n",
        label, n / f.seconds, f.user / n * 1e6, f.kernel / n * 1e6, f.before, f.after);
  }
}

// One size: both databases filled once, then `rounds` rounds of one run per side in a
// process of its own, taking turns at going first.
bool benchmark(const QString& self, int n, int rounds, Comparison& out) {
  out = {};
  out.n = n;
  out.dir = std::make_shared<QTemporaryDir>();
  const QTemporaryDir& dir = *out.dir;
  const QString ours = dir.filePath(QStringLiteral("ours.db"));
  const QString floor = dir.filePath(QStringLiteral("floor.db"));
  const QStringList fill = fillSql(n);
  if (!prepareOurs(ours, fill)) return false;
  prepareFloor(floor, fill);
  QByteArray oursFirst, floorFirst;
  for (int r = 0; r < rounds; ++r) {
    Figures o, f;
    const QString tag = QString::number(r);
    const auto oursRun = [&] {
      return runSide(self, QStringLiteral("ours"), ours, dir.filePath(QStringLiteral("o") + tag), n,
                     o, r == 0 ? &oursFirst : nullptr);
    };
    const auto floorRun = [&] {
      return runSide(self, QStringLiteral("floor"), floor, dir.filePath(QStringLiteral("f") + tag),
                     n, f, r == 0 ? &floorFirst : nullptr);
    };
    const bool ran = r % 2 == 0 ? oursRun() && floorRun() : floorRun() && oursRun();
    if (!ran) {
      std::printf("%d due invoices: a run did not write every file (ours %ld, floor %ld)\n", n,
                  o.files, f.files);
      return false;
    }
    out.ours.runs << o;
    out.floor.runs << f;
    out.ratios << f.seconds / o.seconds;
  }
  std::printf("%d due C0401 invoices x %d lines, %d round(s) (same bytes: %s)\n", n, kLines, rounds,
              !oursFirst.isEmpty() && oursFirst == floorFirst ? "yes" : "NO");
  printSide("ours ", out.ours, n);
  printSide("floor", out.floor, n);
  std::printf("  ratio ours/floor: median of the rounds %.2f, best to best %.2f\n",
              median(out.ratios), out.floor.bestSeconds() / out.ours.bestSeconds());
  std::printf("  peak growth per due record: ours %.2f KB, floor %.2f KB\n",
              out.kbPerRecord(out.ours), out.kbPerRecord(out.floor));
  printCheckCost(oursFirst, n / out.ours.medianSeconds());
  std::fflush(stdout);
  return true;
}

// One more run of ours at each size after the first, largest first: the disk of a shared
// machine drifts over the minutes a large size takes, so each size gets a second chance at
// another moment, and its cost is its best run.
bool runOursAgain(const QString& self, QList<Comparison>& runs) {
  for (qsizetype i = runs.size() - 1; i >= 1; --i) {
    Comparison& c = runs[i];
    Figures again;
    if (!runSide(self, QStringLiteral("ours"), c.dir->filePath(QStringLiteral("ours.db")),
                 c.dir->filePath(QStringLiteral("again")), c.n, again, nullptr)) {
      std::printf("%d due invoices: the second run of ours did not write every file\n", c.n);
      return false;
    }
    c.ours.runs << again;
    std::printf("%d due invoices, ours again:\n", c.n);
    printSide("ours ", Side{{again}}, c.n);
  }
  return true;
}

// How our export scales against the first size: the cost of a record (of each size's best
// run) and the peak memory. The floor's spread is shown beside it: what the machine itself
// does with the larger databases and folders.
void printScale(const QList<Comparison>& runs) {
  if (runs.size() < 2) return;
  const Comparison& base = runs.front();
  const double baseCost = base.ours.bestSeconds() / base.n;
  std::printf("scale of our export (best run of each size, against %d due invoices):\n", base.n);
  double lowest = 1e9, highest = 0, floorLowest = 1e9, floorHighest = 0, peakGrowthMb = 0;
  for (const Comparison& c : runs) {
    const double cost = c.ours.bestSeconds() / c.n;
    const double floorCost = c.floor.bestSeconds() / c.n;
    const double growthMb = (c.ours.peak().after - base.ours.peak().after) / 1024.0;
    std::printf("  %7d: %7.1f us per record (x%.2f; floor %7.1f us), peak RSS %7ld KB (%+.1f MB)\n",
                c.n, cost * 1e6, cost / baseCost, floorCost * 1e6, c.ours.peak().after, growthMb);
    lowest = std::min(lowest, cost);
    highest = std::max(highest, cost);
    floorLowest = std::min(floorLowest, floorCost);
    floorHighest = std::max(floorHighest, floorCost);
    peakGrowthMb = std::max(peakGrowthMb, growthMb);
  }
  std::printf("  spread of the cost per record: ours %.2f, floor %.2f\n", highest / lowest,
              floorHighest / floorLowest);
  printResult("export_scale_cost_spread", highest / lowest, Goal::AtMost, 1.2);
  printResult("export_scale_peak_mb", peakGrowthMb, Goal::AtMost, 10.0);
}

}  // namespace

// Arguments: --sizes 10000,50000,100000 (the numbers of due invoices; the ratio and the memory
// per record are of the first size), --rounds 3 (rounds at the first size; the others run once).
int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() == 5 && args[1] == QLatin1String("--child")) {
    return child(args[2], args[3], args[4]);
  }
  QList<Comparison> runs;
  const QString sizes = optionValue(args, "--sizes", QStringLiteral("10000,50000,100000"));
  const int rounds = optionValue(args, "--rounds", QStringLiteral("3")).toInt();
  for (const QString& size : sizes.split(QLatin1Char(','))) {
    Comparison c;
    if (size.toInt() < 1 || rounds < 1 ||
        !benchmark(app.applicationFilePath(), size.toInt(), runs.isEmpty() ? rounds : 1, c)) {
      return 1;
    }
    runs << c;
  }
  if (!runOursAgain(app.applicationFilePath(), runs)) return 1;
  printScale(runs);
  const Comparison& first = runs.front();
  printResult("export_ratio", median(first.ratios), Goal::AtLeast, 0.8);
  printResult("export_kb_per_record", first.kbPerRecord(first.ours), Goal::AtMost, 1.0);
  return 0;
}
