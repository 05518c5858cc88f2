#include "config/SettingsReader.h"

#include "common/TextRules.h"
#include "config/ConfigTrust.h"
#include "config/IniFile.h"
#include "config/SettingsTable.h"
#include "config/WholeNumber.h"

namespace dt::config {
namespace {

bool isBlank(const QString& text) { return common::trim32(text).isEmpty(); }

// The value of one key from the text the file holds; `read` holds the keys read before it,
// `fallback` the setting's default.
struct KeyReader {
  const Setting& setting;
  const QString& text;
  const Settings& read;

  QString operator()(const QString& fallback) const {
    switch (setting.reading) {
      case Reading::Trimmed:
        return common::trim32(text);
      case Reading::OrDefault:
        return isBlank(text) ? fallback : text;
      case Reading::TrimmedOrDefault:
        return common::trim32(isBlank(text) ? fallback : text);
      case Reading::OrStoreNumber:
        return isBlank(text) ? read.stno : text;
      case Reading::MessageVersion: {
        const QString version = common::trim32(isBlank(text) ? fallback : text);
        checkMessageVersion(setting, version);
        return version;
      }
      case Reading::CheckMode: {
        const QString mode = common::trim32(isBlank(text) ? fallback : text).toLower();
        checkCheckMode(setting, mode);
        return mode;
      }
      case Reading::TimerMinutes:
        // Converted as the scheduler's start converts it, so that a bad period stops the
        // start-up here, by name, instead of later or not at all.
        if (!isBlank(text)) wholeNumberSetting(text, setting.key, numberRange(setting.reading));
        return text;
      default:
        return text;
    }
  }
  int operator()(int fallback) const {
    const QString number = common::trim32(text);
    return number.isEmpty() ? fallback
                            : wholeNumberSetting(number, setting.key, numberRange(setting.reading));
  }
  bool operator()(bool) const {
    switch (setting.reading) {
      case Reading::YesAnyCase:
        return common::trim32(text).compare(QStringLiteral("Y"), Qt::CaseInsensitive) == 0;
      case Reading::UnlessNo:
        return common::trim32(text).compare(QStringLiteral("N"), Qt::CaseInsensitive) != 0;
      default:
        return text == QStringLiteral("Y");
    }
  }
};

}  // namespace

void readSettingsInto(const QString& path, Settings& values) {
  checkConfigTrusted(path);
  const IniFile ini(path);
  const QString section = sectionName();
  for (const Setting& setting : settingsTable())
    readKey(setting, ini.value(section, setting.key), values);
}

void readKey(const Setting& setting, const QString& text, Settings& values) {
  static const Settings defaults;
  const KeyReader reader{setting, text, values};
  std::visit([&](auto member) { values.*member = reader(defaults.*member); }, setting.member);
}

Settings readSettings(const QString& path) {
  Settings values;
  readSettingsInto(path, values);
  return values;
}

QString requiredValuesMessage(const Settings& values) {
  const QString end = QStringLiteral("\n\r");
  QString text;
  if (isBlank(values.stno)) text = QStringLiteral("[店號]參數未輸入!!") + end;
  if (isBlank(values.macid)) text += QStringLiteral("[機號]參數未輸入!") + end;
  if (isBlank(values.svr1)) text += QStringLiteral("[遠端伺服器]參數未輸入!") + end;
  if (isBlank(values.dbnm1)) text += QStringLiteral("[遠端資料庫]參數未輸入!") + end;
  if (isBlank(values.dbnm2)) text += QStringLiteral("[本機資料庫]參數未輸入!") + end;
  if (isBlank(values.outTimer)) text += QStringLiteral("[計時器]未輸入!") + end;
  return text;
}

}  // namespace dt::config
