// The floor of the export benchmark: the export's work straight on SQLite's C API and
// libxml2, with nothing of ours in between (see export_bench.cpp for what it does and why it
// is the limit).
#include "ExportFloor.h"

#include "checks/MessageCheck.h"

#include <fcntl.h>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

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

}  // namespace

void prepareFloor(const QString& file, const QStringList& fill) {
  sqlite3* db = nullptr;
  sqlite3_open(file.toUtf8().constData(), &db);
  exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
  exec(db, kFloorSchema);
  exec(db, "BEGIN");
  for (const QString& sql : fill) exec(db, sql.toStdString());
  exec(db, "COMMIT");
  sqlite3_close(db);
}

namespace {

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

// The schema check of every document: parsed, then validated by one validator.
class FloorSchemaCheck {
 public:
  FloorSchemaCheck() {
    const QByteArray path = QFile::encodeName(
        dt::checks::schemaFile(dt::checks::schemaDirectory(), QStringLiteral("C0401")));
    xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(path.constData());
    m_schema = xmlSchemaParse(parser);
    xmlSchemaFreeParserCtxt(parser);
    if (m_schema) m_validator = xmlSchemaNewValidCtxt(m_schema);
    if (!m_validator) std::printf("floor: cannot load the schema %s\n", path.constData());
  }
  ~FloorSchemaCheck() {
    if (m_validator) xmlSchemaFreeValidCtxt(m_validator);
    if (m_schema) xmlSchemaFree(m_schema);
  }
  FloorSchemaCheck(const FloorSchemaCheck&) = delete;
  FloorSchemaCheck& operator=(const FloorSchemaCheck&) = delete;

  bool valid(const std::string& document) const {
    xmlDocPtr doc = xmlReadMemory(document.data(), static_cast<int>(document.size()), nullptr,
                                  nullptr, XML_PARSE_NONET);
    const bool ok = doc && m_validator && xmlSchemaValidateDoc(m_validator, doc) == 0;
    xmlFreeDoc(doc);
    return ok;
  }

 private:
  xmlSchemaPtr m_schema = nullptr;
  xmlSchemaValidCtxtPtr m_validator = nullptr;
};

void floorRecord(sqlite3* db, const std::string& dir, const FloorSchemaCheck& check,
                 const FloorInvoice& r) {
  const std::string linesSql =
      "SELECT a.seq,a.merno,b.mernm,a.qty,round(a.price,4),round(a.total,4),a.heatax,a.saltax,"
      "ifnull(b.saltax,'1') FROM p_salstd a LEFT JOIN p_items b ON a.merno=b.merno WHERE "
      "a.stno='" +
      r.stno + "' AND a.salno='" + r.salno + "'";
  sqlite3_stmt* lines = nullptr;
  sqlite3_prepare_v2(db, linesSql.c_str(), -1, &lines, nullptr);
  const std::string doc = floorDocument(r, lines);
  sqlite3_finalize(lines);
  if (!check.valid(doc)) {
    std::printf("floor: %s breaks the schema\n", r.invno.c_str());
    return;
  }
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

}  // namespace

double floorCheckSeconds(const QByteArray& document, int rounds) {
  const FloorSchemaCheck check;
  const std::string text = document.toStdString();
  QElapsedTimer timer;
  timer.start();
  for (int i = 0; i < rounds; ++i) check.valid(text);
  return timer.nsecsElapsed() / 1e9 / rounds;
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
  const FloorSchemaCheck check;
  FloorInvoice r;
  for (const FloorKey& k : floorKeys(db)) {
    if (floorRecordOf(record, k, r)) floorRecord(db, dir, check, r);
  }
  sqlite3_finalize(record);
  sqlite3_close(db);
}
