#include "config/ConfigWriters.h"

#include "common/TextRules.h"
#include "config/ConfigPath.h"
#include "config/IniFile.h"
#include "config/SettingsTable.h"
#include "config/WholeNumber.h"

namespace dt::config {
namespace {

QString rowValue(const PageRows& rows, const QString& key) {
  for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
    if (it.key().compare(key, Qt::CaseInsensitive) == 0) return common::trim32(it.value());
  }
  return QString();
}

// The message version row: empty means the program's default; anything but the versions
// the exports know is refused before it is written, so the next start does not stop on it.
QString versionToWrite(const Setting& setting, const QString& row, const QString& fallback) {
  const QString version = row.isEmpty() ? fallback : row;
  checkMessageVersion(setting, version);
  return version;
}

// Writes one row of a page by its writer and updates its running value. False when the
// save of the page ends here without an error (an empty e-invoice type).
bool saveRow(IniFile& ini, const Setting& setting, const QString& row, Settings& running) {
  const auto put = [&](const QString& value) {
    ini.setValue(sectionName(), setting.key, value);
    return value;
  };
  switch (setting.writing) {
    case Writing::Flag:
      running.*std::get<bool Settings::*>(setting.member) = put(row) == QStringLiteral("Y");
      break;
    case Writing::Number:
      // An empty row is 0 in the running program until the next start reads the default.
      put(row);
      running.*std::get<int Settings::*>(setting.member) =
          row.isEmpty() ? 0 : wholeNumberSetting(row, setting.key);
      break;
    case Writing::TypeCode: {
      const qsizetype colon = row.indexOf(QLatin1Char(':'));
      const QString code = put(colon < 0 ? QString() : row.left(colon));
      // An empty type is written as the program always did, but the running type stays
      // what it was: exporting with an empty type would produce invoices the centre refuses.
      if (code.isEmpty()) return false;
      running.*std::get<QString Settings::*>(setting.member) = code;
      break;
    }
    case Writing::Version: {
      const auto member = std::get<QString Settings::*>(setting.member);
      running.*member = put(versionToWrite(setting, row, Settings().*member));
      break;
    }
    case Writing::Text:
      running.*std::get<QString Settings::*>(setting.member) = put(row);
      break;
    case Writing::None:
      break;
  }
  return true;
}

}  // namespace

QStringList freshConfigLines() {
  QStringList lines = {sectionLine()};
  for (const SettingMember member :
       {SettingMember(&Settings::svr1), SettingMember(&Settings::svr2),
        SettingMember(&Settings::dbnm1), SettingMember(&Settings::dbnm2),
        SettingMember(&Settings::outTimer)}) {
    lines << keyOf(member) + QLatin1Char('=');
  }
  return lines;
}

TimerSave saveTimer(const QString& path, const QString& fieldText) {
  const QString text = common::trim32(fieldText);
  if (text.isEmpty()) return TimerSave::Empty;
  if (!common::parseWholeNumber(fieldText)) return TimerSave::NotANumber;
  const QString key = keyOf(&Settings::outTimer);
  if (configFileExists(path)) {
    IniFile::writeString(path, sectionName(), key, text);
  } else {
    IniFile::create(path, {sectionLine(), key + QLatin1Char('=') + text});
  }
  return TimerSave::Saved;
}

QString invTypeSaveFailedMessage() {
  return QStringLiteral("儲存失敗!! 發票類型無法正確存檔，將影響發票上傳功能!!");
}

PageSaveResult savePage(const QString& path, Page page, const PageRows& rows, Settings& running) {
  if (!configFileExists(path)) {
    IniFile::create(path, freshConfigLines());
    return PageSaveResult::FileCreated;
  }
  IniFile ini(path);
  for (const Setting* setting : pageSettings(page, PageOrder::Saved)) {
    if (!saveRow(ini, *setting, rowValue(rows, setting->key), running)) {
      return PageSaveResult::InvTypeEmpty;
    }
  }
  return PageSaveResult::Saved;
}

}  // namespace dt::config
