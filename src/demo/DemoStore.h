#pragma once

#include "config/ConfigWriters.h"
#include "config/Settings.h"
#include "demo/DemoSales.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace dt::demo {

// What the demo store is made of. Everything but the folder has a working default.
struct DemoOptions {
  QString dir;         // the store's folder; created when missing
  int ftpPort = 2121;  // the loopback FTP server of the demo
  bool force = false;  // replace a demo already in the folder
  quint32 seed = 1;    // the same seed and day give the same data
  QDate day;           // the last day of sales; today when null
  QString mig = config::newConfigMessageVersion();
  QString stno = QStringLiteral("A001");
  QString macid = QStringLiteral("01");
  QString ftpUser = QStringLiteral("demo");
  QString ftpPassword = QStringLiteral("demo");
};

// Where the pieces of a made demo store are, and what its days hold.
struct DemoResult {
  QString configPath;
  QString localDatabase;
  QString remoteDatabase;
  QString eInvPath;
  QDate day;  // the last day of sales
  int scheduleRows = 0;
  DemoCounts counts;
};

// A complete store on one machine: a configuration file dt.ini with both connections on
// the embedded engine (store.db local, head-office.db remote, beside the file), the
// computer's clock left alone, an FTP account on 127.0.0.1; the local database with the
// program's own tables, the point-of-sale tables and the sales of the last days (see
// DemoCalendar); a schedule row for
// every task; the head-office database with the point-of-sale tables and master data; the
// empty e-invoice root.
class DemoStore {
 public:
  static constexpr char kConfigName[] = "dt.ini";
  static constexpr char kLocalName[] = "store.db";
  static constexpr char kRemoteName[] = "head-office.db";
  static constexpr char kEInvDir[] = "einvoice";
  static constexpr char kFtpPath[] = "einvoice";  // base directory on the FTP server

  explicit DemoStore(DemoOptions options);

  // Raises DemoError when the folder already holds a demo store and force is off, or when
  // the folder or the configuration cannot be written; db::DbError when a database
  // refuses. A store left half made by an error is replaced by the next run with force.
  DemoResult create();

 private:
  QString path(const char* name) const;
  void clearOrRefuse();
  // The settings of the demo's configuration file; writeConfig writes the keys a demo needs.
  config::Settings settings() const;
  void writeConfig();
  void buildLocal(DemoResult& result);
  void buildRemote();
  int addSchedule(db::Connection& local);

  DemoOptions m_options;
};

}  // namespace dt::demo
