#include "config/ConfigWriters.h"

#include "common/TextRules.h"
#include "config/ConfigError.h"
#include "config/ConfigPath.h"
#include "config/IniFile.h"

namespace dt::config {
namespace {

const QString kSection = QString::fromLatin1(kConfigSection);

QString rowValue(const PageRows& rows, const QString& key) {
  for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
    if (it.key().compare(key, Qt::CaseInsensitive) == 0) return common::trim32(it.value());
  }
  return QString();
}

// The dialog's number rows: an empty row is 0 in the running program.
int pageNumber(const QString& value, const QString& key) {
  return value.isEmpty() ? 0 : common::strToInt(value, key);
}

// The message version row: empty means the program's default; anything but the two versions
// the exports know is refused before it is written, so the next start does not stop on it.
QString migVersion(const QString& value) {
  if (value.isEmpty()) return StoreConfig().eMIG;
  if (value != QStringLiteral("3.1") && value != QStringLiteral("4.1")) {
    throw ConfigError(QStringLiteral("eMIG 的值 '%1' 不是支援的版本 (3.1 或 4.1)").arg(value));
  }
  return value;
}

}  // namespace

QStringList freshConfigLines() {
  return {QStringLiteral("[DT]"),   QStringLiteral("SVR1="),  QStringLiteral("SVR2="),
          QStringLiteral("DBNM1="), QStringLiteral("DBNM2="), QStringLiteral("OUTimer=")};
}

bool saveTimer(const QString& path, const QString& fieldText, state::OperatorChannel& channel) {
  const QString text = common::trim32(fieldText);
  if (text.isEmpty()) {
    channel.error(QStringLiteral("計時器數值空白，無法儲存 !"));
    return false;
  }
  if (!common::tryStrToInt(fieldText)) {
    channel.error(QStringLiteral("計時器數值輸入錯誤 !"));
    return false;
  }
  if (configFileExists(path)) {
    IniFile::writeString(path, kSection, QStringLiteral("OUTimer"), text);
  } else {
    IniFile::create(path, {QStringLiteral("[DT]"), QStringLiteral("OUTimer=") + text});
  }
  channel.information(QStringLiteral("計時器儲存成功! \n\n請重新開啟程式以變更設定值!"));
  return true;
}

QString invTypeSaveFailedMessage() {
  return QStringLiteral("儲存失敗!! 發票類型無法正確存檔，將影響發票上傳功能!!");
}

PageSaveResult saveParamPage(const QString& path, const PageRows& rows, StoreConfig& running) {
  if (!configFileExists(path)) {
    IniFile::create(path, freshConfigLines());
    return PageSaveResult::FileCreated;
  }
  IniFile ini(path);
  const QString yes = QStringLiteral("Y");
  const auto put = [&](const char* key) {
    const QString name = QString::fromLatin1(key);
    const QString value = rowValue(rows, name);
    ini.setValue(kSection, name, value);
    return value;
  };
  running.svr1 = put("SVR1");
  running.svr2 = put("SVR2");
  running.dbnm1 = put("DBNM1");
  running.dbnm2 = put("DBNM2");
  running.stno = put("STNO");
  running.bstno = put("BSTNO");
  running.macid = put("MACID");
  running.trnochk = put("trnochk") == yes;
  running.prmin = pageNumber(put("PRMIN"), QStringLiteral("PRMIN"));
  running.spbyst = put("spbyst") == yes;
  running.prhr = pageNumber(put("PRHR"), QStringLiteral("PRHR"));
  running.blBAK = put("blBAK") == yes;
  running.wCusNo = put("WCusNO");
  running.wHouse = put("WHouse");
  return PageSaveResult::Saved;
}

PageSaveResult saveEInvPage(const QString& path, const PageRows& rows, StoreConfig& running) {
  if (!configFileExists(path)) {
    IniFile::create(path, freshConfigLines());
    return PageSaveResult::FileCreated;
  }
  IniFile ini(path);
  const auto put = [&](const char* key, const QString& value) {
    ini.setValue(kSection, QString::fromLatin1(key), value);
    return value;
  };
  running.eInvPath = put("eInvPath", rowValue(rows, QStringLiteral("eInvPath")));
  const QString typeRow = rowValue(rows, QStringLiteral("eInvType"));
  const qsizetype colon = typeRow.indexOf(QLatin1Char(':'));
  const QString type = colon < 0 ? QString() : typeRow.left(colon);
  put("eInvType", type);
  // An empty type is written as the program always did, but the running type stays what
  // it was: exporting with an empty type would produce invoices the centre refuses.
  if (type.isEmpty()) return PageSaveResult::InvTypeEmpty;
  running.eInvType = type;
  running.eMIG = put("eMIG", migVersion(rowValue(rows, QStringLiteral("eMIG"))));
  running.eFTPIP = put("eFTPIP", rowValue(rows, QStringLiteral("eFTPIP")));
  running.eFTPPath = put("eFTPPath", rowValue(rows, QStringLiteral("eFTPPath")));
  running.eFTPACC = put("eFTPACC", rowValue(rows, QStringLiteral("eFTPACC")));
  running.eFTPPWD = put("eFTPPWD", rowValue(rows, QStringLiteral("eFTPPWD")));
  return PageSaveResult::Saved;
}

}  // namespace dt::config
