#include "db/SqlText.h"
#include "einvoice/C0401Document.h"
#include "einvoice/C0501Document.h"
#include "einvoice/C0701Document.h"
#include "einvoice/ExportRun.h"
#include "einvoice/MessageExports.h"
#include "einvoice/MigValues.h"
#include "state/AppState.h"

// The three invoice messages: issue (C0401), cancellation (C0501) and void (C0701).
namespace dt::einvoice {

namespace {

using db::sqlEscape;

const QString kC0401Selection = QStringLiteral(
    "SELECT a.stno,a.salno,a.invno,a.saldt,a.invdt,b.bizno,a.radm,a.itax,a.iamt,a.amt,a.freetax "
    "  ,a.CaType,a.CaID1,a.CaID2,c.bizno as seller,c.stnm,b.custno,c.addres,c.tel,c.fax,c.CMCON "
    "  ,blDon=isnull(a.blDon,0),blPrt=isnull(a.blPrt,'N'), a.DonCode, a.void ,Ikey=isnull(a.ikey,"
    "'') FROM P_INVDTL a left join (select stno,salno,saltm,bizno,custno from p_salsth) b on "
    "a.stno=b.stno and a.salno=b.salno   left join (select stno,stnm,bizno,addres,tel,fax,CMCON "
    "from p_store)c on a.invstno=c.stno  WHERE a.RADM IS NOT NULL and a.crtXml is null ");

const QString kC0501Selection = QStringLiteral(
    "SELECT a.stno,a.salno,a.invno,a.saldt,a.invdt,b.retdt,b.bizno,c.bizno as seller,a.radm,"
    "Ikey=isnull(a.ikey,'')  FROM P_INVDTL a left join (select stno,salno,retdt,bizno from "
    "p_saldeh) b on a.stno=b.stno and a.salno=b.salno    left join (select stno,bizno from "
    "p_store)c on a.invstno=c.stno WHERE a.void=1 and a.RADM IS NOT NULL and a.crtXml2 is null  ");

const QString kC0701Selection = QStringLiteral(
    "SELECT a.stno,a.salno,a.invno,a.saldt,bizno=isnull(b1.bizno,b.bizno),c.bizno as seller, "
    "getdt=ReupDT ,a.radm,Ikey=isnull(a.ikey,'')  FROM P_INVDTL a    left join (select stno,"
    "salno,bizno from p_salsth) b1 on a.stno=b1.stno and a.salno=b1.salno    left join (select "
    "stno,salno,bizno from p_saldeh) b on a.stno=b.stno and a.salno=b.salno    left join "
    "(select stno,bizno from p_store)c on a.invstno=c.stno WHERE a.RADM IS NOT NULL and "
    "a.ReupDT is not null ");

// The lines of a cancelled sale are in p_salded, all others in p_salstd; stno and salno go
// in as read.
QString c0401Details(const C0401Record& r) {
  return QStringLiteral(
             "select a.seq,a.merno,b.mernm,a.qty,price=round(a.price,4),total=round(a.total,4),"
             "a.heatax,a.saltax,b.saltaxtp from %1 a left join (select merno,mernm,saltaxtp="
             "ISNULL(saltax,'1') from p_items)b on a.merno=b.merno  where a.stno='%2' and "
             "a.salno='%3'")
      .arg(r.isVoid ? QStringLiteral("p_salded") : QStringLiteral("p_salstd"), sqlEscape(r.stno),
           sqlEscape(r.salno));
}

// stno, salno and invno trimmed, in the where clause every invoice mark shares.
QString invoiceMark(const QString& set, const QString& stno, const QString& salno,
                    const QString& invno, const QString& tail) {
  return set +
         QStringLiteral("where stno='%1'  and salno='%2'  and invno='%3'  and ")
             .arg(sqlEscape(trimValue(stno)), sqlEscape(trimValue(salno)),
                  sqlEscape(trimValue(invno))) +
         tail;
}

void c0401Steps(ExportRun& run, const db::Rowset& row) {
  const C0401Record r = C0401Record::fromRow(row);
  if (!run.keyPasses(r.Ikey, r.keyText(), r.invno)) return;
  db::Rowset details = run.select(c0401Details(r));
  if (details.isEmpty()) return;
  std::vector<C0401Line> lines;
  lines.reserve(static_cast<size_t>(details.rowCount()));
  for (details.first(); !details.eof(); details.next()) {
    lines.push_back(C0401Line::fromRow(details));
  }
  run.app().processPendingEvents();
  run.deliver(
      {r.stno, r.salno, r.invno, r.seller},
      [&] { return buildC0401Document(r, lines, run.app().settings.eInvType, run.version()); },
      invoiceMark(QStringLiteral("update p_invdtl set crtXml=getdate() "), r.stno, r.salno, r.invno,
                  QStringLiteral("crtXml is null ")));
}

void c0501Steps(ExportRun& run, const db::Rowset& row) {
  run.app().processPendingEvents();
  const C0501Record r = C0501Record::fromRow(row);
  if (!run.keyPasses(r.Ikey, r.keyText(), r.invno)) return;
  run.deliver(
      {r.stno, r.salno, r.invno, r.seller}, [&] { return buildC0501Document(r, run.version()); },
      invoiceMark(QStringLiteral("update p_invdtl set crtXml2=getdate() "), r.stno, r.salno,
                  r.invno, QStringLiteral("crtXml2 is null ")));
}

void c0701Steps(ExportRun& run, const db::Rowset& row) {
  run.app().processPendingEvents();
  const C0701Record r = C0701Record::fromRow(row);
  if (!run.keyPasses(r.Ikey, r.keyText(), r.invno)) return;
  run.deliver(
      {r.stno, r.salno, r.invno, r.seller}, [&] { return buildC0701Document(r, run.version()); },
      invoiceMark(QStringLiteral("update p_invdtl set ReupDT=null, crtxml=null, crtxml2=null  "),
                  r.stno, r.salno, r.invno, QStringLiteral("ReupDT is not null ")));
}

}  // namespace

void exportInvoices(state::AppState& app, const QString& taskCode) {
  (void)taskCode;
  ExportRun(app, MessageType::C0401).run(kC0401Selection, c0401Steps);
}

void exportCancellations(state::AppState& app, const QString& taskCode) {
  (void)taskCode;
  ExportRun(app, MessageType::C0501).run(kC0501Selection, c0501Steps);
}

void exportVoids(state::AppState& app, const QString& taskCode) {
  (void)taskCode;
  ExportRun(app, MessageType::C0701).run(kC0701Selection, c0701Steps);
}

}  // namespace dt::einvoice
