#include "config/SettingsTable.h"

#include "config/ConfigError.h"

#include <algorithm>
#include <stdexcept>

namespace dt::config {
namespace {

// A rule that does not fit the member's type would read or write garbage; the compiler
// refuses such a line.
#define DT_CHECK_KEY(member, Type, key, initial, reading) \
  static_assert(readingFits<Type>(Reading::reading), key " has a reading rule of another type");
#define DT_CHECK_ROW(member, Type, key, initial, reading, writing, ...) \
  DT_CHECK_KEY(member, Type, key, initial, reading)                     \
  static_assert(writingFits<Type>(Writing::writing), key " has a writer of another type");
DT_SETTINGS(DT_CHECK_KEY, DT_CHECK_ROW)
#undef DT_CHECK_ROW
#undef DT_CHECK_KEY

}  // namespace

const std::vector<Setting>& settingsTable() {
#define DT_TABLE_KEY(member, Type, key, initial, reading) \
  Setting{QStringLiteral(key), &Settings::member, Reading::reading, Writing::None, PageRow{}},
#define DT_TABLE_ROW(member, Type, key, initial, reading, writing, page, shownAt, savedAt, editor, \
                     caption)                                                                      \
  Setting{QStringLiteral(key), &Settings::member, Reading::reading, Writing::writing,              \
          PageRow{Page::page, shownAt, savedAt, Editor::editor, caption}},
  static const std::vector<Setting> table = {DT_SETTINGS(DT_TABLE_KEY, DT_TABLE_ROW)};
#undef DT_TABLE_ROW
#undef DT_TABLE_KEY
  return table;
}

const Setting& settingOf(const SettingMember& member) {
  for (const Setting& setting : settingsTable()) {
    if (setting.member == member) return setting;
  }
  // Every member of Settings has its line: the struct is made from the same list.
  throw std::logic_error("a member of Settings without its line in the settings table");
}

std::vector<const Setting*> pageSettings(Page page, PageOrder order) {
  std::vector<const Setting*> rows;
  for (const Setting& setting : settingsTable()) {
    if (setting.row.page == page && page != Page::None) rows.push_back(&setting);
  }
  const auto place = [order](const Setting* s) {
    return order == PageOrder::Shown ? s->row.shownAt : s->row.savedAt;
  };
  std::sort(rows.begin(), rows.end(),
            [&place](const Setting* a, const Setting* b) { return place(a) < place(b); });
  return rows;
}

const QStringList& messageVersions() {
  static const QStringList versions = {QStringLiteral("3.1"), QStringLiteral("4.1")};
  return versions;
}

void checkMessageVersion(const Setting& setting, const QString& version) {
  if (messageVersions().contains(version)) return;
  throw ConfigError(QStringLiteral("%1 的值 '%2' 不是支援的版本 (%3)")
                        .arg(setting.key, version, messageVersions().join(QStringLiteral(" 或 "))));
}

void checkCheckMode(const Setting& setting, const QString& mode) {
  if (mode == QLatin1String("warn") || mode == QLatin1String("block")) return;
  throw ConfigError(
      QStringLiteral("%1 的值 '%2' 不是支援的檢查方式 (warn 或 block)").arg(setting.key, mode));
}

QString fileText(const Setting& setting, const Settings& values) {
  struct Text {
    const Settings& values;
    QString operator()(QString Settings::*member) const { return values.*member; }
    QString operator()(int Settings::*member) const { return QString::number(values.*member); }
    QString operator()(bool Settings::*member) const {
      return values.*member ? QStringLiteral("Y") : QStringLiteral("N");
    }
  };
  return std::visit(Text{values}, setting.member);
}

QString sectionName() { return QStringLiteral("DT"); }

QString sectionLine() { return QLatin1Char('[') + sectionName() + QLatin1Char(']'); }

QStringList settingLines(const Settings& values, std::initializer_list<SettingMember> members) {
  QStringList lines;
  for (const SettingMember& member : members) {
    const Setting& setting = settingOf(member);
    lines << setting.key + QLatin1Char('=') + fileText(setting, values);
  }
  return lines;
}

}  // namespace dt::config
