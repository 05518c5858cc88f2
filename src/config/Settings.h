#pragma once

#include "config/SettingRules.h"

#include <QString>

// Every setting of the configuration file, named once: the member of config::Settings that
// holds it, its type, its key in the file, its default (what the program runs with when the
// key is absent or blank), its reading rule and, for the keys of the parameters dialog, how
// the dialog writes it and its row there (page, place shown, place saved, editor, caption):
//
//   KEY(member, type, key, default, reading)
//   ROW(member, type, key, default, reading, writing, page, shown, saved, editor, caption)
//
// The lines stand in the order the start-up reads the keys: a key that cannot be read ends
// the reading, and the keys above it keep what was read. Adding a setting is adding its
// line here; config/SettingsTable.cpp makes the table the program walks, Settings below the
// values.
//
// STNO, BSTNO, MACID: store, head-office store and machine numbers. SVR1/DBNM1 and
// SVR2/DBNM2: server and database of the head office (remote) and the store (local).
// trnochk, spbyst, blBAK: transfers without head-office confirmation, special sales by
// store, backup mode. PRMIN: lead time in minutes of the upload's status row; PRHR: hours
// of the resend lead. OUTimer: minutes between two schedule ticks, the timer field's text.
// eInvPath, eInvType, eMIG: root folder, type and message version of the e-invoices.
// eFTPIP, eFTPPort, eFTPPath, eFTPACC, eFTPPWD, eFTPTimeout, eFTPDataTimeout (seconds),
// eFTPPassive: the service centre's FTP server. WCusNO, WHouse: the warehouse system's
// customer number and store room. admpar, pwdpar: the database login of both connections;
// AdmPwd: the administrator password. eInvKey, eInvIV: the invoice-key constants of the
// point-of-sale software (hex key, base64 vector). OdbcDriver, OdbcAttributes: empty for
// the platform's defaults. SetClock: "N" keeps the computer's clock untouched. eCheck: what
// the exports do with a message that breaks a field rule of the platform only probably:
// "warn" writes it with a document-log row, "block" refuses it like a certain fault.
//
// clang-format off
#define DT_SETTINGS(KEY, ROW)                                                                      \
  ROW(stno,            QString, "STNO",            "",          Trimmed,                           \
      Text,     Parameters, 1,  5,  Text,       "店別編號")                                        \
  ROW(bstno,           QString, "BSTNO",           "",          OrStoreNumber,                     \
      Text,     Parameters, 2,  6,  Text,       "總部店號")                                        \
  ROW(macid,           QString, "MACID",           "",          AsRead,                            \
      Text,     Parameters, 3,  7,  Text,       "機號")                                            \
  ROW(svr1,            QString, "SVR1",            "",          AsRead,                            \
      Text,     Parameters, 4,  1,  Text,       "遠端伺服器")                                      \
  ROW(svr2,            QString, "SVR2",            "",          AsRead,                            \
      Text,     Parameters, 6,  2,  Text,       "本地伺服器")                                      \
  ROW(dbnm1,           QString, "DBNM1",           "",          AsRead,                            \
      Text,     Parameters, 5,  3,  Text,       "遠端資料庫名稱")                                  \
  ROW(dbnm2,           QString, "DBNM2",           "",          AsRead,                            \
      Text,     Parameters, 7,  4,  Text,       "本地資料庫名稱")                                  \
  ROW(trnochk,         bool,    "trnochk",         false,       ExactlyY,                          \
      Flag,     Parameters, 8,  8,  YesNo,      "調撥總部不確認")                                  \
  ROW(spbyst,          bool,    "spbyst",          false,       ExactlyY,                          \
      Flag,     Parameters, 11, 10, YesNo,      "特銷作業分店傳輸")                                \
  ROW(prmin,           int,     "PRMIN",           1,           MinuteOfHour,                      \
      Number,   Parameters, 9,  9,  Number,     "傳送提前時間(分鐘)")                              \
  ROW(prhr,            int,     "PRHR",            0,           HourOfDay,                         \
      Number,   Parameters, 10, 11, Number,     "資料重傳提前小時")                                \
  ROW(blBAK,           bool,    "blBAK",           false,       ExactlyY,                          \
      Flag,     Parameters, 12, 12, YesNo,      "備援模式")                                        \
  KEY(outTimer,        QString, "OUTimer",         "",          TimerMinutes)                      \
  ROW(eInvPath,        QString, "eInvPath",        "",          AsRead,                            \
      Folder,   EInvoice,   1,  1,  Text,       "電子發票產檔路徑")                                \
  ROW(eInvType,        QString, "eInvType",        "07",        OrDefault,                         \
      TypeCode, EInvoice,   2,  2,  InvType,    "電子發票類型")                                    \
  ROW(eFTPIP,          QString, "eFTPIP",          "",          AsRead,                            \
      Text,     EInvoice,   4,  4,  Text,       "加值中心FTP位址")                                 \
  ROW(eFTPPath,        QString, "eFTPPath",        "",          AsRead,                            \
      Text,     EInvoice,   6,  5,  Text,       "加值中心FTP相對路徑")                             \
  ROW(eFTPACC,         QString, "eFTPACC",         "",          AsRead,                            \
      Text,     EInvoice,   7,  6,  Text,       "加值中心FTP帳號")                                 \
  ROW(eFTPPWD,         QString, "eFTPPWD",         "",          AsRead,                            \
      Text,     EInvoice,   8,  7,  Password,   "加值中心FTP密碼")                                 \
  ROW(wCusNo,          QString, "WCusNO",          "",          AsRead,                            \
      Text,     Parameters, 13, 13, Text,       "WMS客戶編號")                                     \
  ROW(wHouse,          QString, "WHouse",          "",          AsRead,                            \
      Text,     Parameters, 14, 14, Text,       "WMS客戶對應ERP之庫別")                            \
  ROW(admpar,          QString, "admpar",          "gollkgsm",  OrDefault, \
      Checked,  Connection, 1,  1,  Text,       "資料庫登入帳號") \
  ROW(pwdpar,          QString, "pwdpar",          "/morvkil/", OrDefault, \
      Checked,  Connection, 2,  2,  Password,   "資料庫登入密碼") \
  ROW(admPwd,          QString, "AdmPwd",          "/morvkil/", OrDefault, \
      NewPassword, Connection, 6, 6, NewPassword, "管理者密碼") \
  KEY(eInvKey,         QString, "eInvKey",                                                         \
      "7E21A9C05B3F86D4E09A1C7735B2F46E", TrimmedOrDefault)                                        \
  KEY(eInvIV,          QString, "eInvIV",                                                          \
      "Qm3vRw9ZpL2sKd7uNc4hYg==", TrimmedOrDefault)                                                \
  ROW(odbcDriver,      QString, "OdbcDriver",      "",          Trimmed, \
      Checked,  Connection, 3,  3,  Text,       "ODBC驅動程式") \
  ROW(odbcAttributes,  QString, "OdbcAttributes",  "",          Trimmed, \
      Checked,  Connection, 4,  4,  Text,       "ODBC連線屬性") \
  ROW(setClock,        bool,    "SetClock",        true,        UnlessNo, \
      Checked,  Connection, 5,  5,  YesNo,      "依伺服器時間校正時鐘") \
  ROW(eFTPPort,        int,     "eFTPPort",        21,          PortNumber, \
      Checked,  EInvoice,   5,  8,  WholeNumber, "加值中心FTP埠號") \
  KEY(eFTPTimeout,     int,     "eFTPTimeout",     60,          Seconds)                           \
  KEY(eFTPDataTimeout, int,     "eFTPDataTimeout", 10,          Seconds)                           \
  ROW(eFTPPassive,     bool,    "eFTPPassive",     false,       YesAnyCase, \
      Checked,  EInvoice,   9,  9,  YesNo,      "加值中心FTP被動模式") \
  ROW(eMIG,            QString, "eMIG",            "3.1",       MessageVersion,                    \
      Version,  EInvoice,   3,  3,  MigVersion, "電子發票訊息版本")                            \
  KEY(eCheck,          QString, "eCheck",          "warn",      CheckMode)

// clang-format on

namespace dt::config {

namespace detail {
// A setting's default as the table spells it.
inline QString initialValue(const char* text) {
  return *text ? QString::fromUtf8(text) : QString();
}
constexpr int initialValue(int number) { return number; }
constexpr bool initialValue(bool on) { return on; }
}  // namespace detail

// The values of the settings, one member per line of DT_SETTINGS, each starting at its
// default. What the start-up reads, what the running program works with (AppState::settings)
// and what the parameters dialog updates.
struct Settings {
#define DT_SETTING_MEMBER(member, Type, key, initial, ...) \
  Type member = detail::initialValue(initial);
  DT_SETTINGS(DT_SETTING_MEMBER, DT_SETTING_MEMBER)
#undef DT_SETTING_MEMBER
};

}  // namespace dt::config
