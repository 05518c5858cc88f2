#pragma once

#include "config/Settings.h"

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <variant>
#include <vector>

namespace dt::config {

// The one section of the configuration file ("DT").
QString sectionName();

// The member of Settings that holds a setting.
using SettingMember = std::variant<QString Settings::*, int Settings::*, bool Settings::*>;

// One line of DT_SETTINGS as the program walks it.
struct Setting {
  QString key;  // the key in the file, spelled as the program writes it
  SettingMember member;
  Reading reading = Reading::AsRead;
  Writing writing = Writing::None;
  PageRow row;  // page None for the keys the parameters dialog does not show
};

// Every setting, in the order the start-up reads them.
const std::vector<Setting>& settingsTable();

// The line of the setting held in `member`.
const Setting& settingOf(const SettingMember& member);
inline QString keyOf(const SettingMember& member) { return settingOf(member).key; }

// The settings of a page of the parameters dialog, in the order of its rows on screen or
// in the order its save writes them.
enum class PageOrder { Shown, Saved };
std::vector<const Setting*> pageSettings(Page page, PageOrder order);

// The message versions the exports know, in the order the dialog offers them.
const QStringList& messageVersions();
// Raises ConfigError naming the key of `setting` when `version` is none of them.
void checkMessageVersion(const Setting& setting, const QString& version);
// Raises ConfigError naming the key unless `mode` is "warn" or "block".
void checkCheckMode(const Setting& setting, const QString& mode);

// The text the file holds for the value of `setting` in `values`: a text as it stands, a
// number in decimal, a switch as "Y" or "N". Reading it back gives the value again.
QString fileText(const Setting& setting, const Settings& values);

// The line that opens the section ("[DT]"), and "KEY=text" lines of `members` in the given
// order, as a new configuration file holds them.
QString sectionLine();
QStringList settingLines(const Settings& values, std::initializer_list<SettingMember> members);

}  // namespace dt::config
