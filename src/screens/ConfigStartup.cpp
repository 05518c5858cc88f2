#include "screens/ConfigStartup.h"

#include "shell/AppState.h"
#include "shell/ConfigPath.h"
#include "shell/TextRules.h"

#include <QCoreApplication>

namespace dt::screens {

void ConfigStartup::apply(const shell::StoreConfig& c, shell::AppState& s) {
  s.stno = c.stno;
  s.bstno = c.bstno;
  s.macid = c.macid;
  s.svrIP1 = c.svr1;
  s.svrIP2 = c.svr2;
  s.dbnm1 = c.dbnm1;
  s.dbnm2 = c.dbnm2;
  s.trnochk = c.trnochk;
  s.spbyst = c.spbyst;
  s.prmin = c.prmin;
  s.prhr = c.prhr;
  s.blBAK = c.blBAK;
  s.outEdit = c.outTimer;
  s.eInvPath = c.eInvPath;
  s.eInvType = c.eInvType;
  s.eFTPIP = c.eFTPIP;
  s.eFTPpath = c.eFTPPath;
  s.eFTPACC = c.eFTPACC;
  s.eFTPPWD = c.eFTPPWD;
  s.wCusNo = c.wCusNo;
  s.wHouse = c.wHouse;
  s.admpar = c.admpar;
  s.pwdpar = c.pwdpar;
  s.odbcDriver = c.odbcDriver;
  s.odbcAttributes = c.odbcAttributes;
  s.setClock = c.setClock;
  s.ftpPort = c.eFTPPort;
  s.ftpTimeoutSeconds = c.eFTPTimeout;
  s.ftpDataTimeoutSeconds = c.eFTPDataTimeout;
  s.eMIG = c.eMIG;
}

bool ConfigStartup::readAtStart(shell::AppState& state) {
  if (state.configPath.isEmpty()) {
    state.configPath = shell::configFilePath(QCoreApplication::applicationFilePath());
  }
  if (!shell::configFileExists(state.configPath)) {
    state.op.warning(QStringLiteral(" 尚未設定參數 !! "));
    return true;
  }
  shell::StoreConfig config;
  try {
    shell::readStoreConfigInto(state.configPath, config);
  } catch (...) {
    // The values read before the bad one are the running values, as in the program.
    apply(config, state);
    throw;
  }
  apply(config, state);
  const QString missing = shell::requiredValuesMessage(config);
  if (!shell::trim32(missing).isEmpty()) {
    state.op.warning(missing);
    return false;
  }
  return true;
}

}  // namespace dt::screens
