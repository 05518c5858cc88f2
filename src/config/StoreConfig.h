#pragma once

#include "db/ConnectionSettings.h"

#include <QString>

namespace dt::config {

// The one section of the configuration file.
inline constexpr char kConfigSection[] = "DT";

// The running configuration values: what the start-up reading makes of the configuration
// file. Members keep the program's names; the defaults are the values the program runs
// with when a key is absent or empty.
struct StoreConfig {
  QString stno;          // STNO, trimmed
  QString bstno;         // BSTNO; the value of stno when empty
  QString macid;         // MACID, as read
  QString svr1;          // SVR1, remote server (caption of SvrIP1)
  QString dbnm1;         // DBNM1
  QString svr2;          // SVR2, local server (caption of SvrIP2)
  QString dbnm2;         // DBNM2
  bool trnochk = false;  // exactly "Y"
  bool spbyst = false;   // exactly "Y"
  bool blBAK = false;    // exactly "Y": backup mode
  int prmin = 1;         // PRMIN, lead time in minutes; 1 when empty
  int prhr = 0;          // PRHR; 0 when empty
  QString outTimer;      // OUTimer: the timer field's text (minutes), as read
  QString eInvPath;
  QString eInvType = QStringLiteral("07");  // "07" when empty after trimming
  QString eFTPIP;
  QString eFTPPath;
  QString eFTPACC;
  QString eFTPPWD;
  QString wCusNo;  // WCusNO
  QString wHouse;  // WHouse

  // Settings that used to be built into the program; each defaults to the built-in value
  // when its key is absent or empty.
  QString admpar = QStringLiteral("gollkgsm");   // admpar: database login
  QString pwdpar = QStringLiteral("/morvkil/");  // pwdpar: database password
  QString admPwd = QStringLiteral("/morvkil/");  // AdmPwd: administrator password
  QString eInvKey = QStringLiteral("7E21A9C05B3F86D4E09A1C7735B2F46E");  // eInvKey (hex)
  QString eInvIV = QStringLiteral("Qm3vRw9ZpL2sKd7uNc4hYg==");           // eInvIV (base64)
  QString odbcDriver;                    // OdbcDriver; empty: the platform's default driver
  QString odbcAttributes;                // OdbcAttributes; empty: the platform's default attributes
  bool setClock = true;                  // SetClock; "N" keeps the computer's clock untouched
  int eFTPPort = 21;                     // eFTPPort
  int eFTPTimeout = 60;                  // eFTPTimeout, seconds to wait for a reply
  int eFTPDataTimeout = 10;              // eFTPDataTimeout, seconds for the data channel
  bool eFTPPassive = false;              // eFTPPassive: "Y" for passive data connections
  QString eMIG = QStringLiteral("3.1");  // eMIG: message version, "3.1" or "4.1"
};

// The start-up reading of the file at `path`, key by key in the program's order, into
// `config`. A whole-number key that holds something else raises ConfigError; the values
// read before it stay in `config`, as they do in the running program. A missing file
// reads as every key empty; whether the file exists is the caller's check
// (configFileExists).
void readStoreConfigInto(const QString& path, StoreConfig& config);
StoreConfig readStoreConfig(const QString& path);

// The warning of the start-up check: one line per missing required value (store number,
// machine number, remote server, remote database, local database, timer), in that order,
// each ended by a line feed and a carriage return. Empty when nothing is missing.
QString requiredValuesMessage(const StoreConfig& config);

// Settings of the local (SVR2/DBNM2) and remote (SVR1/DBNM1) connection. Relative
// embedded database paths resolve against the folder of the configuration file at
// `configPath`.
db::ConnectionSettings localConnectionSettings(const StoreConfig& config,
                                               const QString& configPath);
db::ConnectionSettings remoteConnectionSettings(const StoreConfig& config,
                                                const QString& configPath);

}  // namespace dt::config
