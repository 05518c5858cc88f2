// Statements per second of the embedded engine on the export's mix of statements, against
// the same work written directly for SQLite's C API.
//
// The floor is the limit because it is the same work with nothing of ours in between: the
// same tables with the same keys and the program's index on the invoice log, the same
// statements (written for SQLite, each text prepared, stepped and finalized as a programmer
// would), every row read column by column, and the export's transaction per record (the mark
// and the log row committed together) on the same durability (WAL, synchronous=FULL, as the
// engine opens every database). What remains on our side is the engine: tokenizing, the
// batch's variables and conditions, translation, binding and the conversion of the values.
//
// Both sides run the same records in blocks that take turns, so that the disk's moods on a
// shared machine fall on both alike. Prints each pass, both rates over all passes, the ratio
// of the CPU times (the part of the engine's cost the disk's flushes do not hide), and the
// RESULT line: the ratio of the wall-clock times over all passes.
#include "BenchResult.h"
#include "db/Connection.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <utility>

namespace {

constexpr int kSlips = 2000;

// The records of one side are run in blocks of this many, taking turns with the other
// side's blocks: the disk's flushes slow down and speed up with whatever else the machine
// does, and taking turns often lets both sides meet the same disk.
constexpr int kBlock = 50;

// The time of one side, by the wall clock and by this process's CPU, and the rows it read.
struct Pass {
  double seconds = 0;
  double cpuSeconds = 0;
  long rows = 0;

  Pass& operator+=(const Pass& other) {
    seconds += other.seconds;
    cpuSeconds += other.cpuSeconds;
    rows += other.rows;
    return *this;
  }
};

double cpuNow() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

QString salno(int i) { return QStringLiteral("S%1").arg(i % kSlips, 6, 10, QLatin1Char('0')); }

QString detailSql(int i) {
  return QStringLiteral(
             "select a.seq,a.merno,b.mernm,a.qty,price=round(a.price,4),total=round(a.total,4),"
             "a.heatax,a.saltax,b.saltaxtp from p_salstd a left join (select "
             "merno,mernm,saltaxtp=ISNULL(saltax,'1') from p_items)b on a.merno=b.merno  where "
             "a.stno='001' and a.salno='%1'")
      .arg(salno(i));
}

QString markSql(int i) {
  return QStringLiteral(
             "update p_invdtl set crtXml=getdate() where stno='001'  and salno='%1'  "
             "and crtXml is null ")
      .arg(salno(i));
}

QString logSql(int i) {
  return QStringLiteral(
             "  declare @seq int  select @seq=isnull(max(serial),0)+1 from s_invuplog where "
             "stno='001' and invno='%1' if @seq is null or @seq < 1 set @seq=1  insert into "
             "s_invuplog ( stno, serial, invno, salno, ssts, filnm, sts2, remak, usrid, entdt) "
             "values ('001',@seq ,'%1','%2','C0401','f.xml','1','ok','DT',getdate())")
      .arg(QStringLiteral("AB%1").arg(i % 500, 8, 10, QLatin1Char('0')), salno(i));
}

const char* const kSchema[] = {
    "CREATE TABLE p_invdtl (stno varchar(10) NOT NULL, salno varchar(20) NOT NULL, crtXml "
    "datetime, CONSTRAINT PK_p_invdtl PRIMARY KEY (stno, salno))",
    "CREATE TABLE p_salstd (stno varchar(10) NOT NULL, salno varchar(20) NOT NULL, seq int NOT "
    "NULL, merno varchar(20), qty int, price decimal(12,4), total decimal(12,4), heatax int, "
    "saltax decimal(12,4), CONSTRAINT PK_p_salstd PRIMARY KEY (stno, salno, seq))",
    "CREATE TABLE p_items (merno varchar(20) NOT NULL, mernm nvarchar(40), saltax varchar(1), "
    "CONSTRAINT PK_p_items PRIMARY KEY (merno))",
    "CREATE TABLE s_invuplog(stno nvarchar(10) NOT NULL, serial int NOT NULL, invno nvarchar(12) "
    "NOT NULL, salno nvarchar(20) NULL, ssts nvarchar(10) NULL, filnm varchar(100) NULL, sts2 "
    "varchar(2), remak varchar(50), usrid nvarchar(16) NULL, entdt datetime NULL CONSTRAINT "
    "PK_s_invuplog PRIMARY KEY CLUSTERED (stno ASC,serial ASC,invno ASC))",
    "CREATE INDEX IX_s_invuplog_invno ON s_invuplog (invno, stno, serial)"};

QStringList fillSql() {
  QStringList sql;
  for (int i = 0; i < kSlips; ++i) {
    sql << QStringLiteral("insert into p_invdtl (stno, salno) values ('001', '%1')").arg(salno(i));
    for (int seq = 1; seq <= 3; ++seq) {
      sql << QStringLiteral(
                 "insert into p_salstd values ('001', '%1', %2, 'M%3', 2, 10.5, 21, 0, 1)")
                 .arg(salno(i))
                 .arg(seq)
                 .arg(seq);
    }
  }
  for (int m = 1; m <= 3; ++m) {
    sql << QStringLiteral("insert into p_items values ('M%1', 'item %1', null)").arg(m);
  }
  return sql;
}

void setUpEngine(dt::db::Connection& connection, const QString& folder) {
  dt::db::ConnectionSettings settings;
  settings.server = QStringLiteral("sqlite");
  settings.database = QStringLiteral("engine.db");
  settings.baseDir = folder;
  connection.setSettings(settings);
  connection.open();
  for (const char* sql : kSchema) connection.execute(QString::fromLatin1(sql));
  connection.beginTransaction();
  for (const QString& sql : fillSql()) connection.execute(sql);
  connection.commit();
}

// Records [first, first + count) of the mix on the engine.
Pass runEngine(dt::db::Connection& connection, int first, int count) {
  QElapsedTimer timer;
  timer.start();
  const double cpu = cpuNow();
  long rows = 0;
  for (int i = first; i < first + count; ++i) {
    rows += connection.query(detailSql(i)).rowCount();
    connection.beginTransaction();
    connection.execute(markSql(i));
    connection.execute(logSql(i));
    connection.commit();
  }
  return {timer.nsecsElapsed() / 1e9, cpuNow() - cpu, rows};
}

void exec(sqlite3* db, const QString& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
    std::printf("sqlite: %s\n", message);
    sqlite3_free(message);
  }
}

// The same statements as a programmer would write them for SQLite, each text prepared,
// stepped and finalized, the rows read column by column.
sqlite3* setUpPlain(const QString& folder) {
  sqlite3* db = nullptr;
  sqlite3_open((folder + QStringLiteral("/plain.db")).toUtf8().constData(), &db);
  exec(db, QStringLiteral("PRAGMA journal_mode=WAL"));
  exec(db, QStringLiteral("PRAGMA synchronous=FULL"));
  for (const char* sql : kSchema)
    exec(db, QString::fromLatin1(sql)
                 .replace(QStringLiteral(" CLUSTERED"), QString())
                 .replace(QStringLiteral(" ASC"), QString())
                 .replace(QStringLiteral("NULL CONSTRAINT"), QStringLiteral("NULL, CONSTRAINT")));
  exec(db, QStringLiteral("BEGIN"));
  for (const QString& sql : fillSql()) exec(db, sql);
  exec(db, QStringLiteral("COMMIT"));
  return db;
}

// The same records straight on SQLite.
Pass runPlain(sqlite3* db, int first, int count) {
  QElapsedTimer timer;
  timer.start();
  const double cpu = cpuNow();
  long rows = 0;
  auto run = [&](const QString& sql, bool read, qint64* first) {
    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      if (first) *first = sqlite3_column_int64(stmt, 0);
      if (!read) continue;
      ++rows;
      for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
        if (sqlite3_column_type(stmt, c) == SQLITE_TEXT) {
          volatile const unsigned char* text = sqlite3_column_text(stmt, c);
          (void)text;
        } else {
          volatile double value = sqlite3_column_double(stmt, c);
          (void)value;
        }
      }
    }
    sqlite3_finalize(stmt);
  };
  for (int i = first; i < first + count; ++i) {
    run(QStringLiteral("select a.seq,a.merno,b.mernm,a.qty,round(a.price,4) as price,"
                       "round(a.total,4) as total,a.heatax,a.saltax,ifnull(b.saltax,'1') as "
                       "saltaxtp from p_salstd a left join p_items b on a.merno=b.merno where "
                       "a.stno='001' and a.salno='%1'")
            .arg(salno(i)),
        true, nullptr);
    exec(db, QStringLiteral("BEGIN"));
    run(QStringLiteral("update p_invdtl set crtXml=strftime('%Y-%m-%d %H:%M:%f','now','localtime') "
                       "where stno='001' and salno='%1' and crtXml is null")
            .arg(salno(i)),
        false, nullptr);
    const QString invno = QStringLiteral("AB%1").arg(i % 500, 8, 10, QLatin1Char('0'));
    qint64 seq = 1;
    run(QStringLiteral("select ifnull(max(serial),0)+1 from s_invuplog where stno='001' and "
                       "invno='%1'")
            .arg(invno),
        false, &seq);
    run(QStringLiteral("insert into s_invuplog (stno, serial, invno, salno, ssts, filnm, sts2, "
                       "remak, usrid, entdt) values ('001',%1,'%2','%3','C0401','f.xml','1','ok',"
                       "'DT',strftime('%Y-%m-%d %H:%M:%f','now','localtime'))")
            .arg(seq)
            .arg(invno, salno(i)),
        false, nullptr);
    exec(db, QStringLiteral("COMMIT"));
  }
  return {timer.nsecsElapsed() / 1e9, cpuNow() - cpu, rows};
}

// One pass: `rounds` records on each side, in blocks taking turns.
std::pair<Pass, Pass> runPass(dt::db::Connection& connection, sqlite3* db, int rounds) {
  Pass engine, plain;
  for (int first = 0; first < rounds; first += kBlock) {
    const int count = std::min(kBlock, rounds - first);
    if (first / kBlock % 2 == 0) {
      engine += runEngine(connection, first, count);
      plain += runPlain(db, first, count);
    } else {
      plain += runPlain(db, first, count);
      engine += runEngine(connection, first, count);
    }
  }
  return {engine, plain};
}

double perSecond(int rounds, const Pass& pass) { return 3 * rounds / pass.seconds; }

}  // namespace

// Arguments: --rounds 3000 (records per pass), --passes 3.
int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const int rounds = optionValue(app.arguments(), "--rounds", QStringLiteral("3000")).toInt();
  const int passes = optionValue(app.arguments(), "--passes", QStringLiteral("3")).toInt();
  if (rounds < 1 || passes < 1) {
    std::printf("usage: embedded_bench [--rounds N] [--passes N]\n");
    return 2;
  }
  QTemporaryDir dir;
  dt::db::Connection connection;
  setUpEngine(connection, dir.path());
  sqlite3* db = setUpPlain(dir.path());
  Pass engine, plain;
  for (int pass = 0; pass < passes; ++pass) {
    const auto [e, p] = runPass(connection, db, rounds);
    std::printf("  pass %d: engine %8.0f/s, plain %8.0f/s (ratio %.2f; CPU %.3f s / %.3f s)\n",
                pass + 1, perSecond(rounds, e), perSecond(rounds, p), p.seconds / e.seconds,
                e.cpuSeconds, p.cpuSeconds);
    std::fflush(stdout);
    engine += e;
    plain += p;
  }
  sqlite3_close(db);
  if (engine.rows != 3L * rounds * passes || plain.rows != engine.rows) {
    std::printf("unexpected row counts: engine %ld, plain %ld\n", engine.rows, plain.rows);
    return 1;
  }
  std::printf(
      "export mix (detail select, then mark update and invoice-log batch in one "
      "transaction), %d passes x %d records, blocks of %d taking turns\n",
      passes, rounds, kBlock);
  std::printf("embedded engine : %10.0f statements/s (%.3f s CPU)\n",
              perSecond(rounds * passes, engine), engine.cpuSeconds);
  std::printf("plain SQLite API: %10.0f statements/s (%.3f s CPU)\n",
              perSecond(rounds * passes, plain), plain.cpuSeconds);
  std::printf("CPU ratio plain/engine: %.2f\n", plain.cpuSeconds / engine.cpuSeconds);
  printResult("engine_ratio", plain.seconds / engine.seconds, Goal::AtLeast, 0.9);
  return 0;
}
