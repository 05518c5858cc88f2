#include "status/PendingRecords.h"

namespace dt::status {

namespace {

using einvoice::MessageType;

const QString kInvoices = QStringLiteral(
    " from P_INVDTL a left join p_salsth s on a.stno=s.stno and a.salno=s.salno"
    " left join p_saldeh d on a.stno=d.stno and a.salno=d.salno ");

const QString kAllowances = QStringLiteral(
    " from m_retsh r left join P_INVDTL a on r.stno=a.stno and r.salno=a.salno and "
    "r.invno=a.invno left join p_salsth s on r.stno=s.stno and r.salno=s.salno ");

// An allowance the export takes: confirmed, of an invoice that was written.
const QString kAllowanceBase = QStringLiteral(
    "r.dctp='2' and isnull(r.invno,'')<>'' and r.confm2=1 and isnull(a.radm,'')<>'' and "
    "a.crtXml is not null ");

}  // namespace

PendingRecords pendingRecords(MessageType type) {
  switch (type) {
    case MessageType::C0401:
      return {kInvoices, QStringLiteral("a.RADM IS NOT NULL and a.crtXml is null"),
              QStringLiteral("a.invno"), QStringLiteral("isnull(a.invdt,a.saldt)"),
              QStringLiteral("s.bizno")};
    case MessageType::C0501:
      return {kInvoices, QStringLiteral("a.void=1 and a.RADM IS NOT NULL and a.crtXml2 is null"),
              QStringLiteral("a.invno"), QStringLiteral("isnull(d.retdt,a.invdt)"),
              QStringLiteral("isnull(s.bizno,d.bizno)")};
    case MessageType::C0701:
      return {kInvoices, QStringLiteral("a.RADM IS NOT NULL and a.ReupDT is not null"),
              QStringLiteral("a.invno"), QStringLiteral("a.ReupDT"),
              QStringLiteral("isnull(s.bizno,d.bizno)")};
    case MessageType::D0401:
      return {kAllowances, kAllowanceBase + QStringLiteral("and r.crtxml is null"),
              QStringLiteral("r.invno"), QStringLiteral("r.retdt"),
              QStringLiteral("isnull(s.bizno,r.bizno)")};
    case MessageType::D0501:
      return {kAllowances,
              kAllowanceBase +
                  QStringLiteral("and r.crtxml is not null and r.iscal=1 and r.crtxml2 is null"),
              QStringLiteral("r.invno"), QStringLiteral("isnull(r.caldt,r.retdt)"),
              QStringLiteral("isnull(s.bizno,r.bizno)")};
  }
  return {};
}

QString businessBuyer(const PendingRecords& records) {
  return QStringLiteral("ltrim(rtrim(isnull(%1,''))) not in ('','0000000000')").arg(records.bizno);
}

}  // namespace dt::status
