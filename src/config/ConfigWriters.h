#pragma once

#include "config/Settings.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace dt::config {

// The message version the program names in a configuration it makes from nothing (the demo
// store, the parameters dialog's first-time setup): the one the platform takes today. A file
// without the key still means the settings' default, 3.1.
QString newConfigMessageVersion();

// The lines of the file the parameters dialog's first-time setup starts from: the section
// and the message version of a new configuration.
QStringList newConfigLines();

// The lines of a configuration file that a parameters page finds missing when it saves:
// the section and the four connection keys and the timer, all empty.
QStringList freshConfigLines();

// What the timer save came to.
enum class TimerSave {
  Saved,
  Empty,       // the field is blank: nothing written
  NotANumber,  // the field is no whole number (blanks after it included): nothing written
  OutOfRange,  // a whole number, but less than a minute or more than the timer holds:
               // nothing written
};

// The main window's timer save (button 設定 beside the timer field): checks the field's
// text, then writes it trimmed to OUTimer, or creates the file with just "[DT]" and
// "OUTimer=<text>" when it is missing. A failed write raises ConfigError. What the operator
// is told is state::saveTimer's part.
TimerSave saveTimer(const QString& path, const QString& fieldText);

// What saving a page of the parameters dialog came to.
enum class PageSaveResult {
  Saved,         // every key of the page written, running values updated
  FileCreated,   // the file had gone: the six fresh lines were written, nothing else
  InvTypeEmpty,  // eInvType came out empty: written empty, the keys after it left alone
};

// The warning the dialog shows for PageSaveResult::InvTypeEmpty.
QString invTypeSaveFailedMessage();

// Row values of a page by key name (looked up without regard to case); a key without a
// row counts as an empty row. Values are trimmed before they are written.
using PageRows = QMap<QString, QString>;

// Saves page `page` of the parameters dialog: each key of the page, in the page's save
// order (the "saved" places of DT_SETTINGS), is written by its writer (see Writing), all in
// one rewrite of the file, and their running values in `running` follow. When a key raises
// ConfigError, the keys before it (and a number that is no whole number itself) are still
// written and in `running`. When the file cannot be written, `running` stays as it was.
PageSaveResult savePage(const QString& path, Page page, const PageRows& rows, Settings& running);

}  // namespace dt::config
