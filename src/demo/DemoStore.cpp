#include "demo/DemoStore.h"

#include "config/ConfigError.h"
#include "config/IniFile.h"
#include "config/SettingsReader.h"
#include "config/SettingsTable.h"
#include "config/StoreConnections.h"
#include "db/Connection.h"
#include "db/RowInsert.h"
#include "demo/DemoCalendar.h"
#include "demo/DemoError.h"
#include "demo/PosSchema.h"
#include "scheduler/TaskCodes.h"
#include "schema/ProgramTables.h"

#include <QDir>
#include <QFileInfo>

namespace dt::demo {

namespace {

// The files a demo store consists of besides its e-invoice folder, with the journal files
// the embedded engine keeps next to a database.
QStringList demoFileNames() {
  QStringList names = {QString::fromLatin1(DemoStore::kConfigName)};
  for (const char* db : {DemoStore::kLocalName, DemoStore::kRemoteName}) {
    const QString name = QString::fromLatin1(db);
    names << name << name + QStringLiteral("-wal") << name + QStringLiteral("-shm")
          << name + QStringLiteral("-journal");
  }
  return names;
}

void openEmbedded(db::Connection& connection, const db::ConnectionSettings& settings) {
  connection.setSettings(settings);
  connection.open();
}

void createPosTables(db::Connection& db) {
  for (const QString& batch : posSchemaBatches()) db.execute(batch);
}

}  // namespace

DemoStore::DemoStore(DemoOptions options) : m_options(std::move(options)) {
  m_options.dir = QDir(m_options.dir).absolutePath();
  if (!m_options.day.isValid()) m_options.day = QDate::currentDate();
}

QString DemoStore::path(const char* name) const {
  return QDir::toNativeSeparators(QDir(m_options.dir).filePath(QString::fromLatin1(name)));
}

DemoResult DemoStore::create() {
  clearOrRefuse();
  if (!QDir().mkpath(path(kEInvDir))) {
    throw DemoError(QStringLiteral("cannot create the folder %1").arg(path(kEInvDir)));
  }
  writeConfig();
  DemoResult result;
  result.configPath = path(kConfigName);
  result.localDatabase = path(kLocalName);
  result.remoteDatabase = path(kRemoteName);
  result.eInvPath = path(kEInvDir);
  result.day = m_options.day;
  buildLocal(result);
  buildRemote();
  return result;
}

// A folder with any piece of a demo in it is refused, so that a second run never mixes a
// new day into an old one; with force the old pieces go first.
void DemoStore::clearOrRefuse() {
  const QDir dir(m_options.dir);
  QStringList found;
  for (const QString& name : demoFileNames()) {
    if (QFileInfo::exists(dir.filePath(name))) found << name;
  }
  if (QFileInfo(path(kEInvDir)).isDir() && !QDir(path(kEInvDir)).isEmpty()) {
    found << QString::fromLatin1(kEInvDir);
  }
  if (found.isEmpty()) return;
  if (!m_options.force) {
    throw DemoError(
        QStringLiteral("%1 already holds a demo store (%2); use --force to replace it")
            .arg(QDir::toNativeSeparators(m_options.dir), found.join(QStringLiteral(", "))));
  }
  for (const QString& name : found) {
    const QString target = dir.filePath(name);
    const bool removed =
        QFileInfo(target).isDir() ? QDir(target).removeRecursively() : QFile::remove(target);
    if (!removed) throw DemoError(QStringLiteral("cannot remove %1").arg(target));
  }
}

config::Settings DemoStore::settings() const {
  config::Settings demo;
  demo.stno = m_options.stno;
  demo.bstno = m_options.stno;
  demo.macid = m_options.macid;
  demo.svr1 = QStringLiteral("sqlite");
  demo.dbnm1 = QString::fromLatin1(kRemoteName);
  demo.svr2 = QStringLiteral("sqlite");
  demo.dbnm2 = QString::fromLatin1(kLocalName);
  demo.trnochk = false;
  demo.prmin = 5;
  demo.prhr = 0;
  demo.spbyst = false;
  demo.blBAK = false;
  demo.outTimer = QStringLiteral("1");
  demo.eInvPath = path(kEInvDir);
  demo.eInvType = QStringLiteral("07");
  demo.eMIG = m_options.mig;
  demo.eFTPIP = QStringLiteral("127.0.0.1");
  demo.eFTPPort = m_options.ftpPort;
  demo.eFTPPath = QString::fromLatin1(kFtpPath);
  demo.eFTPACC = m_options.ftpUser;
  demo.eFTPPWD = m_options.ftpPassword;
  demo.setClock = false;  // a demo never sets this computer's clock
  return demo;
}

void DemoStore::writeConfig() {
  using config::Settings;
  const QStringList lines =
      QStringList{config::sectionLine()} +
      config::settingLines(
          settings(),
          {&Settings::stno,     &Settings::bstno,    &Settings::macid,    &Settings::svr1,
           &Settings::dbnm1,    &Settings::svr2,     &Settings::dbnm2,    &Settings::trnochk,
           &Settings::prmin,    &Settings::prhr,     &Settings::spbyst,   &Settings::blBAK,
           &Settings::outTimer, &Settings::eInvPath, &Settings::eInvType, &Settings::eMIG,
           &Settings::eFTPIP,   &Settings::eFTPPort, &Settings::eFTPPath, &Settings::eFTPACC,
           &Settings::eFTPPWD,  &Settings::setClock});
  try {
    config::IniFile::create(path(kConfigName), lines);
  } catch (const config::ConfigError& e) {
    throw DemoError(e.message());
  }
}

void DemoStore::buildLocal(DemoResult& result) {
  const QString configPath = path(kConfigName);
  const config::Settings stored = config::readSettings(configPath);
  db::Connection local;
  openEmbedded(local, config::localConnectionSettings(stored, configPath));
  schema::createOrUpgradeTables(local);
  createPosTables(local);
  einvoice::InvoiceKeySettings keys;
  keys.keyHex = stored.eInvKey;
  keys.vector = stored.eInvIV;
  DemoSales sales(local, {stored.stno, stored.macid}, m_options.day, m_options.seed, keys);
  sales.addMasterData();
  result.counts = sales.addDays();
  result.scheduleRows = addSchedule(local);
}

void DemoStore::buildRemote() {
  const QString configPath = path(kConfigName);
  const config::Settings stored = config::readSettings(configPath);
  db::Connection remote;
  openEmbedded(remote, config::remoteConnectionSettings(stored, configPath));
  createPosTables(remote);
  DemoSales(remote, {stored.stno, stored.macid}, m_options.day, m_options.seed, {}).addMasterData();
}

// One row per standard task, in the table's order, due all day on every day of the week at
// every tick, for this store and machine; entered on the morning of the first sale.
int DemoStore::addSchedule(db::Connection& local) {
  int seq = 0;
  for (const QString& code : scheduler::standardTaskCodes()) {
    ++seq;
    std::vector<std::pair<QString, QVariant>> row = {
        {"macid", m_options.macid},
        {"stno", m_options.stno},
        {"prgnm", code},
        {"seq", seq},
        {"btime", QStringLiteral("0000")},
        {"etime", QStringLiteral("2359")},
        {"intal", QVariant()},
        {"act", QStringLiteral("1")},
        {"remark", QStringLiteral("示範排程")},
        {"usrid", QStringLiteral("app")},
        {"entdt", QDateTime(DemoCalendar(m_options.day).pastDeadlineSale().date(), QTime(6, 0))}};
    for (int day = 0; day <= 6; ++day) row.emplace_back(QStringLiteral("w%1").arg(day), true);
    db::insertRow(local, QStringLiteral("m_sysauto2"), row);
  }
  return seq;
}

}  // namespace dt::demo
