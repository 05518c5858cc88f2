// The settings table walked key by key: every key round-trips a value other than its
// default through the file and through its page writer, every key absent or blank runs
// with its default, and the table's own lines hang together.
#include "config/ConfigWriters.h"
#include "config/IniFile.h"
#include "config/SettingsReader.h"
#include "config/SettingsTable.h"
#include "support/ConfigTestSupport.h"

#include <gtest/gtest.h>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>

namespace dt::config {
namespace {

// Every member of `a` and `b` that `setting` names holds the same value.
void expectSameValue(const Setting& setting, const Settings& a, const Settings& b) {
  std::visit([&](auto member) { EXPECT_EQ(a.*member, b.*member) << setting.key.toStdString(); },
             setting.member);
}

void expectDefault(const Setting& setting, const Settings& read) {
  expectSameValue(setting, read, Settings());
}

// A value for every setting that differs from its default and from every other setting's.
Settings otherThanDefaults() {
  const Settings defaults;
  Settings values;
  int n = 0;
  for (const Setting& setting : settingsTable()) {
    ++n;
    struct Other {
      const Setting& setting;
      Settings& values;
      const Settings& defaults;
      int n;
      void operator()(QString Settings::*m) const {
        if (setting.reading == Reading::MessageVersion) {
          const qsizetype at = messageVersions().indexOf(defaults.*m);
          values.*m = messageVersions().at((at + 1) % messageVersions().size());
        } else if (setting.reading == Reading::CheckMode) {
          values.*m = QStringLiteral("block");  // the one other mode the reading takes
        } else if (setting.reading == Reading::TimerMinutes) {
          values.*m = QString::number(n);  // a number of minutes, or the reading refuses it
        } else {
          values.*m = QStringLiteral("v%1-%2").arg(n).arg(setting.key);
        }
      }
      void operator()(int Settings::*m) const {
        // Within the setting's range, which every number setting has.
        const NumberRange range = numberRange(setting.reading).value_or(NumberRange{0, 1000});
        const int span = range.highest - range.lowest + 1;
        int value = range.lowest + n % span;
        if (value == defaults.*m) value = range.lowest + (n + 1) % span;
        values.*m = value;
      }
      void operator()(bool Settings::*m) const { values.*m = !(defaults.*m); }
    };
    std::visit(Other{setting, values, defaults, n}, setting.member);
  }
  return values;
}

class SettingsTableTest : public ::testing::Test {
 protected:
  QString path() const { return m_dir.filePath(QStringLiteral("dt.ini")); }
  // A file with the section and the given lines.
  void writeFile(const QStringList& lines) {
    IniFile::create(path(), QStringList{sectionLine()} + lines);
  }
  // Every key's line from `values` but the one of `left`, and that one as `leftLine` (none
  // when empty).
  QStringList linesWithout(const Setting& left, const Settings& values, const QString& leftLine) {
    QStringList lines;
    for (const Setting& setting : settingsTable()) {
      if (&setting == &left) {
        if (!leftLine.isEmpty()) lines << leftLine;
      } else {
        lines << setting.key + QLatin1Char('=') + fileText(setting, values);
      }
    }
    return lines;
  }
  QTemporaryDir m_dir;
};

TEST_F(SettingsTableTest, EveryKeyRoundTripsAValueOtherThanItsDefaultThroughTheFile) {
  const Settings written = otherThanDefaults();
  for (const Setting& setting : settingsTable()) {
    SCOPED_TRACE(setting.key.toStdString());
    std::visit([&](auto m) { ASSERT_NE(written.*m, Settings().*m); }, setting.member);
    writeFile(settingLines(written, {setting.member}));
    expectSameValue(setting, readSettings(path()), written);
  }

  // All keys in one file: each lands in its own member.
  QStringList all;
  for (const Setting& setting : settingsTable()) {
    all << settingLines(written, {setting.member});
  }
  writeFile(all);
  const Settings read = readSettings(path());
  for (const Setting& setting : settingsTable()) expectSameValue(setting, read, written);
}

// The dialog's rows as the grid hands them over: the value's text, the e-invoice type with
// its description after the colon.
PageRows rowsOf(Page page, const Settings& values) {
  PageRows rows;
  for (const Setting* setting : pageSettings(page, PageOrder::Saved)) {
    QString text = fileText(*setting, values);
    if (setting->writing == Writing::TypeCode) text += QStringLiteral(":說明");
    rows.insert(setting->key, text);
  }
  return rows;
}

TEST_F(SettingsTableTest, EveryDialogKeyRoundTripsThroughItsPageWriter) {
  Settings written = otherThanDefaults();
  written.eInvPath = m_dir.path();  // the invoice folder row takes only a folder that exists
  for (const Page page : {Page::Parameters, Page::EInvoice, Page::Connection}) {
    SCOPED_TRACE(static_cast<int>(page));
    writeFile({});
    Settings running;
    ASSERT_EQ(savePage(path(), page, rowsOf(page, written), running), PageSaveResult::Saved);
    const Settings read = readSettings(path());
    for (const Setting* setting : pageSettings(page, PageOrder::Saved)) {
      expectSameValue(*setting, running, written);
      expectSameValue(*setting, read, written);
    }
  }
}

TEST_F(SettingsTableTest, EveryKeyAbsentOrBlankRunsWithItsDefault) {
  const Settings others = otherThanDefaults();
  for (const Setting& setting : settingsTable()) {
    for (const QString& line :
         {QString(), setting.key + QStringLiteral("="), setting.key + QStringLiteral("= \t")}) {
      SCOPED_TRACE(setting.key.toStdString() + " as '" + line.toStdString() + "'");
      writeFile(linesWithout(setting, others, line));
      const Settings read = readSettings(path());
      if (setting.reading == Reading::OrStoreNumber) {
        // The head-office store number falls back to the store number, not to a default.
        EXPECT_EQ(read.*std::get<QString Settings::*>(setting.member), others.stno);
      } else {
        expectDefault(setting, read);
      }
    }
  }
}

// Two lines with one key (keys compare without regard to case in the file), a page with
// a gap or a double place, or a dialog row without a writer would each break a page.
TEST(SettingsTableLines, KeysAreUniqueAndEveryPageIsNumberedThrough) {
  QSet<QString> keys;
  for (const Setting& setting : settingsTable()) {
    SCOPED_TRACE(setting.key.toStdString());
    EXPECT_FALSE(keys.contains(setting.key.toLower()));
    keys.insert(setting.key.toLower());
    EXPECT_EQ(setting.writing == Writing::None, setting.row.page == Page::None);
    EXPECT_EQ(&settingOf(setting.member), &setting);
  }
  for (const Page page : {Page::Parameters, Page::EInvoice, Page::Connection}) {
    for (const PageOrder order : {PageOrder::Shown, PageOrder::Saved}) {
      const std::vector<const Setting*> rows = pageSettings(page, order);
      ASSERT_FALSE(rows.empty());
      for (size_t i = 0; i < rows.size(); ++i) {
        const PageRow& row = rows[i]->row;
        EXPECT_EQ(order == PageOrder::Shown ? row.shownAt : row.savedAt, int(i) + 1)
            << rows[i]->key.toStdString();
        EXPECT_STRNE(row.caption, "");
      }
    }
  }
  EXPECT_TRUE(pageSettings(Page::None, PageOrder::Shown).empty());
}

TEST(SettingsTableLines, NewFilesGetKeyLinesInTheGivenOrder) {
  Settings values;
  values.stno = QStringLiteral("A001");
  values.prmin = 5;
  values.setClock = false;
  values.eFTPPassive = true;
  EXPECT_EQ(sectionLine(), QStringLiteral("[DT]"));
  EXPECT_EQ(settingLines(values, {&Settings::setClock, &Settings::stno, &Settings::prmin,
                                  &Settings::eFTPPassive, &Settings::svr1}),
            QStringList({"SetClock=N", "STNO=A001", "PRMIN=5", "eFTPPassive=Y", "SVR1="}));
  EXPECT_EQ(keyOf(&Settings::eFTPPath), QStringLiteral("eFTPPath"));
  EXPECT_EQ(keyOf(&Settings::wCusNo), QStringLiteral("WCusNO"));
}

}  // namespace
}  // namespace dt::config
