#include "config/StoreConfig.h"

#include "common/TextRules.h"
#include "config/ConfigError.h"
#include "config/IniFile.h"

#include <QFileInfo>

namespace dt::config {
namespace {

const QString kSection = QString::fromLatin1(kConfigSection);

// Empty (after trimming) gives `fallback`; anything else must be a whole number.
int wholeNumber(const IniFile& ini, const char* key, int fallback) {
  const QString text = common::trim32(ini.value(kSection, QString::fromLatin1(key)));
  return text.isEmpty() ? fallback : common::strToInt(text, QString::fromLatin1(key));
}

QString orDefault(const IniFile& ini, const char* key, const QString& fallback) {
  const QString text = ini.value(kSection, QString::fromLatin1(key));
  return common::trim32(text).isEmpty() ? fallback : text;
}

void readSettingKeys(const IniFile& ini, StoreConfig& c) {
  const StoreConfig defaults;
  c.admpar = orDefault(ini, "admpar", defaults.admpar);
  c.pwdpar = orDefault(ini, "pwdpar", defaults.pwdpar);
  c.admPwd = orDefault(ini, "AdmPwd", defaults.admPwd);
  c.eInvKey = common::trim32(orDefault(ini, "eInvKey", defaults.eInvKey));
  c.eInvIV = common::trim32(orDefault(ini, "eInvIV", defaults.eInvIV));
  c.odbcDriver = common::trim32(ini.value(kSection, QStringLiteral("OdbcDriver")));
  c.odbcAttributes = common::trim32(ini.value(kSection, QStringLiteral("OdbcAttributes")));
  // Only an explicit "N" stops the program from setting the computer's clock.
  c.setClock = common::trim32(ini.value(kSection, QStringLiteral("SetClock")))
                   .compare(QStringLiteral("N"), Qt::CaseInsensitive) != 0;
  c.eFTPPort = wholeNumber(ini, "eFTPPort", defaults.eFTPPort);
  c.eFTPTimeout = wholeNumber(ini, "eFTPTimeout", defaults.eFTPTimeout);
  c.eFTPDataTimeout = wholeNumber(ini, "eFTPDataTimeout", defaults.eFTPDataTimeout);
  // The service centre takes active connections; passive is for a store behind a firewall
  // that the server cannot connect back through.
  c.eFTPPassive = common::trim32(ini.value(kSection, QStringLiteral("eFTPPassive")))
                      .compare(QStringLiteral("Y"), Qt::CaseInsensitive) == 0;
  const QString mig = common::trim32(orDefault(ini, "eMIG", defaults.eMIG));
  if (mig != QStringLiteral("3.1") && mig != QStringLiteral("4.1")) {
    throw ConfigError(QStringLiteral("eMIG 的值 '%1' 不是支援的版本 (3.1 或 4.1)").arg(mig));
  }
  c.eMIG = mig;
}

}  // namespace

void readStoreConfigInto(const QString& path, StoreConfig& c) {
  const IniFile ini(path);
  const auto get = [&ini](const char* key) {
    return ini.value(kSection, QString::fromLatin1(key));
  };
  const QString yes = QStringLiteral("Y");
  c.stno = common::trim32(get("STNO"));
  c.bstno = get("BSTNO");
  if (common::trim32(c.bstno).isEmpty()) c.bstno = c.stno;
  c.macid = get("MACID");
  c.svr1 = get("SVR1");
  c.svr2 = get("SVR2");
  c.dbnm1 = get("DBNM1");
  c.dbnm2 = get("DBNM2");
  c.trnochk = get("trnochk") == yes;
  c.spbyst = get("spbyst") == yes;
  c.prmin = wholeNumber(ini, "PRMIN", 1);
  c.prhr = wholeNumber(ini, "PRHR", 0);
  c.blBAK = get("blBAK") == yes;
  c.outTimer = get("OUTimer");
  c.eInvPath = get("eInvPath");
  c.eInvType = get("eInvType");
  if (common::trim32(c.eInvType).isEmpty()) c.eInvType = QStringLiteral("07");
  c.eFTPIP = get("eFTPIP");
  c.eFTPPath = get("eFTPPath");
  c.eFTPACC = get("eFTPACC");
  c.eFTPPWD = get("eFTPPWD");
  c.wCusNo = get("WCusNO");
  c.wHouse = get("WHouse");
  readSettingKeys(ini, c);
}

StoreConfig readStoreConfig(const QString& path) {
  StoreConfig config;
  readStoreConfigInto(path, config);
  return config;
}

QString requiredValuesMessage(const StoreConfig& c) {
  const QString end = QStringLiteral("\n\r");
  QString text;
  if (common::trim32(c.stno).isEmpty()) text = QStringLiteral("[店號]參數未輸入!!") + end;
  if (common::trim32(c.macid).isEmpty()) text += QStringLiteral("[機號]參數未輸入!") + end;
  if (common::trim32(c.svr1).isEmpty()) text += QStringLiteral("[遠端伺服器]參數未輸入!") + end;
  if (common::trim32(c.dbnm1).isEmpty()) text += QStringLiteral("[遠端資料庫]參數未輸入!") + end;
  if (common::trim32(c.dbnm2).isEmpty()) text += QStringLiteral("[本機資料庫]參數未輸入!") + end;
  if (common::trim32(c.outTimer).isEmpty()) text += QStringLiteral("[計時器]未輸入!") + end;
  return text;
}

namespace {

db::ConnectionSettings settingsFor(const StoreConfig& c, const QString& server,
                                   const QString& database, const QString& configPath) {
  db::ConnectionSettings s;
  s.server = server;
  s.database = database;
  s.user = c.admpar;
  s.password = c.pwdpar;
  s.odbcDriver = c.odbcDriver;
  s.odbcAttributes = c.odbcAttributes;
  s.baseDir = QFileInfo(configPath).absolutePath();
  s.loginTimeoutSeconds = 15;
  return s;
}

}  // namespace

db::ConnectionSettings localConnectionSettings(const StoreConfig& c, const QString& configPath) {
  return settingsFor(c, c.svr2, c.dbnm2, configPath);
}

db::ConnectionSettings remoteConnectionSettings(const StoreConfig& c, const QString& configPath) {
  return settingsFor(c, c.svr1, c.dbnm1, configPath);
}

}  // namespace dt::config
