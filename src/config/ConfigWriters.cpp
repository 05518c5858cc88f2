#include "config/ConfigWriters.h"

#include "common/TextRules.h"
#include "config/ConfigError.h"
#include "config/ConfigPath.h"
#include "config/IniFile.h"
#include "config/SettingsReader.h"
#include "config/SettingsTable.h"
#include "config/WholeNumber.h"

#include <QFileInfo>
#include <exception>
#include <functional>
#include <optional>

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

// The name a refusal gives a row: its caption, as the operator sees it in the dialog.
QString fieldName(const Setting& setting) { return QString::fromUtf8(setting.row.caption); }

// A number row: one outside its range is refused before it is written (the next start would
// stop on it); text that is no number is written first, as the program always did.
void saveNumber(const Setting& setting, const QString& row, Settings& running,
                const std::function<QString(const QString&)>& put) {
  const std::optional<NumberRange> range = numberRange(setting.reading);
  if (common::parseWholeNumber(row)) wholeNumberSetting(row, fieldName(setting), range);
  put(row);
  // An empty row is 0 in the running program until the next start reads the default.
  running.*std::get<int Settings::*>(setting.member) =
      row.isEmpty() ? 0 : wholeNumberSetting(row, fieldName(setting), range);
}

// A row the next start must be able to read: a number is checked before it is written.
void saveChecked(const Setting& setting, const QString& row, Settings& running,
                 const std::function<QString(const QString&)>& put) {
  if (std::holds_alternative<int Settings::*>(setting.member) && !row.isEmpty()) {
    wholeNumberSetting(row, fieldName(setting), numberRange(setting.reading));
  }
  readKey(setting, put(row), running);
}

// A folder row: a folder that is not there is refused before it is written, so the export
// does not find out at night.
void checkFolder(const Setting& setting, const QString& row) {
  if (row.isEmpty() || QFileInfo(row).isDir()) return;
  throw ConfigError(QStringLiteral("%1 的資料夾 '%2' 不存在").arg(fieldName(setting), row));
}

// Puts one row of a page into `keys` by its writer and updates its running value. False
// when the save of the page ends here without an error (an empty e-invoice type).
bool saveRow(IniFile::KeyValues& keys, const Setting& setting, const QString& row,
             Settings& running) {
  const std::function<QString(const QString&)> put = [&](const QString& value) {
    keys.append({setting.key, value});
    return value;
  };
  switch (setting.writing) {
    case Writing::Flag:
      running.*std::get<bool Settings::*>(setting.member) = put(row) == QStringLiteral("Y");
      break;
    case Writing::Number:
      saveNumber(setting, row, running, put);
      break;
    case Writing::Checked:
      saveChecked(setting, row, running, put);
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
    case Writing::NewPassword:
      // Left empty, the password stays what it is.
      if (!row.isEmpty()) running.*std::get<QString Settings::*>(setting.member) = put(row);
      break;
    case Writing::Folder:
      checkFolder(setting, row);
      running.*std::get<QString Settings::*>(setting.member) = put(row);
      break;
    case Writing::Text:
      running.*std::get<QString Settings::*>(setting.member) = put(row);
      break;
    case Writing::None:
      break;
  }
  return true;
}

// The rows of a page as keys to write and the running values they give; what comes before
// a refused row is kept, and the refusal travels on in `refusal`.
struct PageWrite {
  IniFile::KeyValues keys;
  Settings running;
  PageSaveResult result = PageSaveResult::Saved;
  std::exception_ptr refusal;
};

PageWrite pageWrite(Page page, const PageRows& rows, const Settings& running) {
  PageWrite write{{}, running, PageSaveResult::Saved, nullptr};
  try {
    for (const Setting* setting : pageSettings(page, PageOrder::Saved)) {
      if (!saveRow(write.keys, *setting, rowValue(rows, setting->key), write.running)) {
        write.result = PageSaveResult::InvTypeEmpty;
        break;
      }
    }
  } catch (const ConfigError&) {
    write.refusal = std::current_exception();
  }
  return write;
}

}  // namespace

QString newConfigMessageVersion() { return QStringLiteral("4.1"); }

QStringList newConfigLines() {
  return {sectionLine(),
          keyOf(SettingMember(&Settings::eMIG)) + QLatin1Char('=') + newConfigMessageVersion()};
}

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
  const std::optional<int> minutes = common::parseWholeNumber(fieldText);
  if (!minutes) return TimerSave::NotANumber;
  const Setting& timer = settingOf(&Settings::outTimer);
  if (!inRange(*minutes, numberRange(timer.reading))) return TimerSave::OutOfRange;
  if (configFileExists(path)) {
    IniFile::writeString(path, sectionName(), timer.key, text);
  } else {
    IniFile::create(path, {sectionLine(), timer.key + QLatin1Char('=') + text});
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
  const PageWrite write = pageWrite(page, rows, running);
  // One rewrite of the file for the whole page; the running values follow once it is done.
  IniFile(path).setValues(sectionName(), write.keys);
  running = write.running;
  if (write.refusal) std::rethrow_exception(write.refusal);
  return write.result;
}

}  // namespace dt::config
