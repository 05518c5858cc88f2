#include "status/PendingRecords.h"

#include "db/SqlText.h"
#include "einvoice/ExportStatements.h"
#include "logs/LogCodes.h"

namespace dt::status {

namespace {

using einvoice::MessageType;

const QString kInvoices = QStringLiteral(
    " from P_INVDTL a left join p_salsth s on a.stno=s.stno and a.salno=s.salno"
    " left join p_saldeh d on a.stno=d.stno and a.salno=d.salno ");

const QString kAllowances = QStringLiteral(
    " from m_retsh r left join P_INVDTL a on r.stno=a.stno and r.salno=a.salno and "
    "r.invno=a.invno left join p_salsth s on r.stno=s.stno and r.salno=s.salno ");

// The void of a due invoice last written: the void clears the invoice's mark, and the
// invoice is sent again from then on.
QString lastVoidWritten(const QString& invoice, const QString& stno, einvoice::MigVersion version) {
  return QStringLiteral(
             "(select max(l.entdt) from s_invuplog l where l.invno=%1 and l.stno='%2' "
             "and l.ssts='%3' and l.sts2='%4' and l.salno<>'upload')")
      .arg(invoice, db::sqlEscape(stno), einvoice::typeText(MessageType::C0701, version),
           logs::codeOf(logs::InvoiceLogStatus::Done));
}

// Each record's own date among the columns of the export's selection.
QString dueDate(MessageType type, const QString& stno, einvoice::MigVersion version) {
  switch (type) {
    case MessageType::C0401:
      return QStringLiteral("isnull(%1,isnull(due.invdt,due.saldt))")
          .arg(lastVoidWritten(QStringLiteral("due.invno"), stno, version));
    case MessageType::C0501:
      return QStringLiteral("isnull(due.retdt,due.invdt)");
    case MessageType::C0701:
      return QStringLiteral("due.getdt");
    case MessageType::D0401:
      return QStringLiteral("due.retdt");
    case MessageType::D0501:
      return QStringLiteral("isnull(due.caldt,due.retdt)");
  }
  return {};
}

}  // namespace

RecordSource dueRecords(MessageType type, const QString& stno, einvoice::MigVersion version) {
  return {QStringLiteral(" from (") + einvoice::exportSelection(type) + QStringLiteral(") due "),
          QStringLiteral("due.invno"), dueDate(type, stno, version), QStringLiteral("due.bizno")};
}

RecordSource allRecords(MessageType type, const QString& stno, einvoice::MigVersion version) {
  switch (type) {
    case MessageType::C0401:
      return {kInvoices, QStringLiteral("a.invno"), QStringLiteral("isnull(a.invdt,a.saldt)"),
              QStringLiteral("s.bizno")};
    case MessageType::C0501:
      return {kInvoices, QStringLiteral("a.invno"), QStringLiteral("isnull(d.retdt,a.invdt)"),
              QStringLiteral("isnull(s.bizno,d.bizno)")};
    case MessageType::C0701:
      // The void's mark clears ReupDT; a written void is dated by its written-row.
      return {kInvoices, QStringLiteral("a.invno"),
              QStringLiteral("isnull(a.ReupDT,%1)")
                  .arg(lastVoidWritten(QStringLiteral("a.invno"), stno, version)),
              QStringLiteral("isnull(s.bizno,d.bizno)")};
    case MessageType::D0401:
      return {kAllowances, QStringLiteral("r.invno"), QStringLiteral("r.retdt"),
              QStringLiteral("isnull(s.bizno,r.bizno)")};
    case MessageType::D0501:
      return {kAllowances, QStringLiteral("r.invno"), QStringLiteral("isnull(r.caldt,r.retdt)"),
              QStringLiteral("isnull(s.bizno,r.bizno)")};
  }
  return {};
}

QString businessBuyer(const RecordSource& records) {
  return QStringLiteral("ltrim(rtrim(isnull(%1,''))) not in ('','0000000000')").arg(records.bizno);
}

}  // namespace dt::status
