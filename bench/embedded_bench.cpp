// Statements per second of the embedded engine for an export-like mix, against the same
// work written directly for SQLite's C API. Prints figures; asserts nothing.
#include "db/Connection.h"

#include <sqlite3.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int kSlips = 2000;
constexpr int kRounds = 3000;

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
    "PK_s_invuplog PRIMARY KEY CLUSTERED (stno ASC,serial ASC,invno ASC))"};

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

double runEngine(dt::db::Connection& connection) {
  QElapsedTimer timer;
  timer.start();
  long rows = 0;
  for (int i = 0; i < kRounds; ++i) {
    rows += connection.query(detailSql(i)).rowCount();
    connection.execute(markSql(i));
    connection.execute(logSql(i));
  }
  const double seconds = timer.nsecsElapsed() / 1e9;
  if (rows != 3L * kRounds) std::printf("engine: unexpected row count %ld\n", rows);
  return 3 * kRounds / seconds;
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
  exec(db, QStringLiteral("PRAGMA synchronous=NORMAL"));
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

double runPlain(sqlite3* db) {
  QElapsedTimer timer;
  timer.start();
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
  for (int i = 0; i < kRounds; ++i) {
    run(QStringLiteral("select a.seq,a.merno,b.mernm,a.qty,round(a.price,4) as price,"
                       "round(a.total,4) as total,a.heatax,a.saltax,ifnull(b.saltax,'1') as "
                       "saltaxtp from p_salstd a left join p_items b on a.merno=b.merno where "
                       "a.stno='001' and a.salno='%1'")
            .arg(salno(i)),
        true, nullptr);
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
  }
  const double seconds = timer.nsecsElapsed() / 1e9;
  if (rows != 3L * kRounds) std::printf("plain: unexpected row count %ld\n", rows);
  return 3 * kRounds / seconds;
}

}  // namespace

int main() {
  QTemporaryDir dir;
  dt::db::Connection connection;
  setUpEngine(connection, dir.path());
  sqlite3* db = setUpPlain(dir.path());
  // Alternate the two and keep the best of each: the machine is shared.
  double engine = 0;
  double plain = 0;
  for (int trial = 0; trial < 3; ++trial) {
    engine = std::max(engine, runEngine(connection));
    plain = std::max(plain, runPlain(db));
  }
  sqlite3_close(db);
  std::printf("export mix (detail select, mark update, invoice-log batch), best of 3 x %d rounds\n",
              kRounds);
  std::printf("embedded engine : %10.0f statements/s\n", engine);
  std::printf("plain SQLite API: %10.0f statements/s\n", plain);
  std::printf("ratio engine/plain: %.2f (goal >= 0.8)\n", engine / plain);
  return 0;
}
