#pragma once

#include "checks/MessageCheck.h"
#include "db/Rowset.h"
#include "einvoice/DueRecords.h"
#include "einvoice/InvoiceKey.h"
#include "einvoice/MessageType.h"
#include "logs/InvoiceLog.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace dt::state {
class AppState;
}

namespace dt::einvoice {

class ExportObserver;

// Checks the e-invoice root and makes the type's directory with SRC and BAK when the type's
// directory is missing. False (after the document-log row "找不到電子發票產檔目錄") when the
// root does not exist; the run must then end.
bool ensureTypeDirectory(state::AppState& app, const QString& typeDir);

// What the written-row and the file name of one record are made of (as read; trimmed here).
struct ExportTarget {
  QString stno;
  QString salno;
  QString invno;  // for the allowance messages the allowed invoice
  QString seller;
};

// The run every export shares: the status text, the directory check, the main selection,
// the walk over its rows with the type's error row, the key test, the file and the mark
// with its written-row. The message type text follows the configured MIG version (C0401 or
// F0401 ...) wherever it appears: directories, status and error texts, the invoice log.
class ExportRun {
 public:
  // Record steps of one row of the main selection.
  using RecordSteps = std::function<void(ExportRun& run, const db::Rowset& row)>;

  // With an observer the run is a check run: it selects, builds and checks as the export
  // does, tells the observer what it finds and writes nothing (no file, mark or log row).
  ExportRun(state::AppState& app, MessageType type, ExportObserver* observer = nullptr);
  ~ExportRun();

  state::AppState& app() { return m_app; }
  MigVersion version() const { return m_version; }
  const QString& typeText() const { return m_type; }

  // The whole run. With the local connection closed it raises DbError before any file,
  // mark or log row. Only the keys of the main selection's records are read first; each
  // record is read when its turn comes, so that the run's memory does not grow with the
  // number of due records. The main selection's own error passes to the caller, as does an error
  // of the error row. Files that an earlier, killed run left of the due records are removed
  // first (see removeLeftoverFiles). A record whose steps fail is refused with its row and
  // the walk goes on; only a failure that is no record's own (SRC gone, the database not
  // answering) ends the walk with the type's error row.
  void run(const QString& mainSelection, const RecordSteps& steps);

  // A selection on the local connection with the run's time-out.
  db::Rowset select(const QString& sql);

  // The key test of a record of the main selection while checkInvoiceKeys is on: its Ikey must
  // decrypt to its invoiceKeyText. On failure the "驗證失敗" row is written and false
  // returned; the record stays due.
  template <class Record>
  bool keyPasses(const Record& record) {
    return keyPasses(record.Ikey, invoiceKeyText(record.invno, record.radm), record.invno);
  }

  // Builds the record's document, checks it (see passesChecks), writes its file (on the disk
  // before the mark) and marks the record with its written-row. A record without an invoice number
  // ("發票號碼空白") or with values that cannot become a file name ("檔名不合法") is refused. The
  // mark and the written-row are one transaction: when either fails, or the mark changes other than
  // exactly one row (another exporter marked the record first), both are undone, the file is
  // removed, the failure is logged and the walk goes on.
  void deliver(const ExportTarget& target, const std::function<QByteArray()>& build,
               const QString& markSql);

 private:
  enum class MarkOutcome { Committed, NotOneRecord, LogFailed, Failed };

  bool keyPasses(const QString& ikey, const QString& keyText, const QString& invno);
  // Reads the type's schema; false (after the document-log row naming what is missing) when
  // it cannot be read: no document may then be written unchecked.
  bool loadCheck();
  // The schema and the field rules on one document. Every problem gets a document-log row
  // naming the invoice, the element and what is wrong; a schema fault or a certain rule (a
  // warning too under eCheck=block) refuses the record with "資料不合法" and gives false.
  bool passesChecks(const QString& invno, const QByteArray& document);
  void logFinding(const QString& invno, const checks::Finding& finding, bool refuses);
  bool start();
  // The keys (and invoice numbers) of the main selection's records, in its order; its error
  // passes to the caller.
  DueKeys readDueKeys(const QString& mainSelection);
  // The trimmed invoice numbers of the due records that have a message file in SRC: the only
  // ones the leftover cleanup can act on.
  QSet<QString> dueInvoicesWithFiles(const DueKeys& due) const;
  // Each due record read again by the main selection restricted to its key when its turn
  // comes; one that is no longer due (another exporter took it) is passed over.
  void walk(const QString& mainSelection, const DueKeys& due, const RecordSteps& steps);
  bool databaseAnswers();
  void refuse(const QString& invno, const QString& remark);
  // The document-log row of an error that ends the run or a record: "<type>產檔錯誤".
  void logRunError();
  void markAndLog(const ExportTarget& target, const QString& markSql, const QString& fileName,
                  const QString& path);
  // The mark and the written-row in one transaction; rolled back unless Committed.
  MarkOutcome commitMark(const QString& markSql, const logs::InvoiceLogEntry& written);

  state::AppState& m_app;
  MessageType m_messageType;
  MigVersion m_version;
  QString m_type;
  QString m_srcDir;
  ExportObserver* m_observer = nullptr;
  std::unique_ptr<checks::MessageCheck> m_check;
};

}  // namespace dt::einvoice
