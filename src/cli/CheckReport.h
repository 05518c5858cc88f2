#pragma once

#include "einvoice/ExportObserver.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QTextStream>

namespace dt::cli {

// What `dtctl check` prints: one line per problem as it is found, and a summary per message
// type at the end, as text or as JSON lines.
class CheckReport : public einvoice::ExportObserver {
 public:
  CheckReport(QTextStream& out, QTextStream& err, bool json)
      : m_out(out), m_err(err), m_json(json) {}

  void due(const QString& type, int records) override;
  void found(const QString& type, const QString& invno, const checks::Finding& finding,
             bool refuses) override;
  void refused(const QString& type, const QString& invno, const QString& remark) override;
  void runFailed(const QString& type, const QString& reason) override;

  // The store's own tax ID fails the checksum: said once, before the problems.
  void storeTaxIdFails(const QString& stno, const QString& bizno, const QString& notice);
  // The summary lines, in the order the types were checked.
  void printSummary();
  // True when the export would refuse a record or could not run.
  bool anythingRefused() const { return m_anyRefused || m_anyFailed; }

 private:
  struct Counts {
    int due = 0;
    QSet<QString> refused;
    QSet<QString> warned;
  };

  void problem(const QString& type, const QString& invno, const QString& rule, const QString& value,
               bool refuses);
  Counts& countsOf(const QString& type);

  QTextStream& m_out;
  QTextStream& m_err;
  bool m_json;
  bool m_anyRefused = false;
  bool m_anyFailed = false;
  QStringList m_order;
  QMap<QString, Counts> m_counts;
};

}  // namespace dt::cli
