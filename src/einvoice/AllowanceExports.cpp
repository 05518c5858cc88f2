#include "db/SqlText.h"
#include "einvoice/D0401Document.h"
#include "einvoice/D0501Document.h"
#include "einvoice/ExportRun.h"
#include "einvoice/MessageExports.h"
#include "einvoice/MigValues.h"
#include "state/AppState.h"

// The two allowance messages: allowance (D0401) and allowance cancellation (D0501). An
// allowance goes out only after the C0401 of its invoice; its file bears the invoice number.
namespace dt::einvoice {

namespace {

using db::sqlEscape;

const QString kD0401Selection = QStringLiteral(
    "select a.*,b.invstno,b.saldt,b.invdt,d.stnm,d.seller,d.addres,b.radm,b.Ikey  from (    "
    "select retno,retdt,stno,salno,invno,custno,acamt=total-ROUND(saltax,0),saltax=ROUND(saltax,"
    "0),total,bizno   from m_retsh where dctp='2' and ISNULL(invno,'')<>'' and confm2=1 and "
    "crtxml is null  )a left join (   select stno,salno,invno,invstno,saldt,invdt,radm,crtxml,"
    "crtXml2,Ikey=isnull(ikey,'') from P_INVDTL )b on a.stno=b.stno and a.salno=b.salno and "
    "a.invno=b.invno   left join (select stno,salno,saltm from p_salsth) c on a.stno=c.stno and "
    "a.salno=c.salno  left join (select stno,stnm,bizno as seller,addres from p_store)d on "
    "b.invstno=d.stno  where ISNULL(b.radm,'')<>'' and b.crtXml is not null ");

const QString kD0501Selection = QStringLiteral(
    "select a.*,b.invstno,b.saldt,b.invdt,d.stnm,d.seller,b.radm,b.Ikey  from (    select retno,"
    "retdt,stno,salno,invno,custno,caldt,CalRmk,bizno   from m_retsh where dctp='2' and "
    "ISNULL(invno,'')<>'' and confm2=1 and crtxml is not null and iscal=1 and crtxml2 is null "
    ")a left join (   select stno,salno,invno,invstno,saldt,invdt,radm,crtxml,crtXml2,Ikey="
    "isnull(ikey,'') from P_INVDTL )b on a.stno=b.stno and a.salno=b.salno and a.invno=b.invno "
    "  left join (select stno,stnm,bizno as seller from p_store)d on b.invstno=d.stno  where "
    "ISNULL(b.radm,'')<>'' and b.crtXml is not null ");

QString d0401Lines(const D0401Record& r) {
  return QStringLiteral(
             "select a.stno,a.salno,a.invno,a.seq,a.salseq,a.merno,a.qty,a.price,a.acamt,"
             "a.saltax,a.total,c.mernm  from (    select retno,seq,stno,salno,invno,salseq,"
             "merno,qty,price,acamt=total-ROUND(saltax,0),saltax=ROUND(saltax,0),total,id   "
             "from m_retsd where retno='%1' )a left join (select merno,mernm from p_items)c on "
             "a.merno=c.merno")
      .arg(sqlEscape(trimValue(r.retno)));
}

void d0401Steps(ExportRun& run, const db::Rowset& row) {
  const D0401Record r = D0401Record::fromRow(row);
  db::Rowset found = run.select(d0401Lines(r));
  if (found.isEmpty()) return;
  std::vector<D0401Line> lines;
  lines.reserve(static_cast<size_t>(found.rowCount()));
  for (found.first(); !found.eof(); found.next()) lines.push_back(D0401Line::fromRow(found));
  run.app().processPendingEvents();
  if (!run.keyPasses(r.Ikey, r.keyText(), r.invno)) return;
  run.deliver(
      {r.stno, r.salno, r.invno, r.seller},
      [&] { return buildD0401Document(r, lines, run.version()); },
      QStringLiteral("update m_retsh set crtXml=getdate() where   retno='%1'  and crtXml "
                     "is null ")
          .arg(sqlEscape(trimValue(r.retno))));
}

void d0501Steps(ExportRun& run, const db::Rowset& row) {
  run.app().processPendingEvents();
  const D0501Record r = D0501Record::fromRow(row);
  if (!run.keyPasses(r.Ikey, r.keyText(), r.invno)) return;
  run.deliver(
      {r.stno, r.salno, r.invno, r.seller}, [&] { return buildD0501Document(r, run.version()); },
      QStringLiteral("update m_retsh set crtXml2=getdate() where   retno='%1'  and "
                     "crtXml2 is null")
          .arg(sqlEscape(trimValue(r.retno))));
}

}  // namespace

void exportAllowances(state::AppState& app, const QString& taskCode) {
  (void)taskCode;
  ExportRun(app, MessageType::D0401).run(kD0401Selection, d0401Steps);
}

void exportAllowanceCancellations(state::AppState& app, const QString& taskCode) {
  (void)taskCode;
  ExportRun(app, MessageType::D0501).run(kD0501Selection, d0501Steps);
}

}  // namespace dt::einvoice
