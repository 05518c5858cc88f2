#pragma once

#include "config/StoreConfig.h"
#include "state/OperatorChannel.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace dt::config {

// The lines of a configuration file that a parameters page finds missing when it saves:
// the section and the four connection keys and the timer, all empty.
QStringList freshConfigLines();

// The main window's timer save (button 設定 beside the timer field). Checks the field's
// text (errors "計時器數值空白，無法儲存 !" / "計時器數值輸入錯誤 !" through `channel`, nothing
// written, false returned so the caller puts the focus back), writes the trimmed text to
// OUTimer, or creates the file with just "[DT]" and "OUTimer=<text>" when it is missing,
// then tells the operator to restart. A failed write raises ConfigError.
bool saveTimer(const QString& path, const QString& fieldText, state::OperatorChannel& channel);

// What saving a page of the parameters dialog came to.
enum class PageSaveResult {
  Saved,         // every key of the page written, running values updated
  FileCreated,   // the file had gone: the six fresh lines were written, nothing else
  InvTypeEmpty,  // eInvType came out empty: written empty, the FTP keys left alone
};

// The warning the dialog shows for PageSaveResult::InvTypeEmpty.
QString invTypeSaveFailedMessage();

// Row values of a page by key name (looked up without regard to case); a key without a
// row counts as an empty row. Values are trimmed before they are written.
using PageRows = QMap<QString, QString>;

// Page 參數設定: SVR1, SVR2, DBNM1, DBNM2, STNO, BSTNO, MACID, trnochk, PRMIN, spbyst, PRHR,
// blBAK, WCusNO, WHouse in this order, each followed by its running value in `running`.
// PRMIN or PRHR not a whole number: the key is written, then ConfigError ends the save.
PageSaveResult saveParamPage(const QString& path, const PageRows& rows, StoreConfig& running);

// Page 電子發票: eInvPath, eInvType, eMIG, eFTPIP, eFTPPath, eFTPACC, eFTPPWD in this order.
// eInvType is the text before the first colon of its row ("07:..." gives "07"; a row
// without a colon gives the empty text, which is written and ends the save). eMIG is "3.1"
// or "4.1" (an empty row writes and runs "3.1"); another version raises ConfigError unwritten.
PageSaveResult saveEInvPage(const QString& path, const PageRows& rows, StoreConfig& running);

}  // namespace dt::config
