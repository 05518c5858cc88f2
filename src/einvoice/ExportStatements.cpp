#include "einvoice/ExportStatements.h"

#include "db/SqlText.h"
#include "einvoice/MigValues.h"

namespace dt::einvoice {

namespace {

using db::sqlEscape;

QString invoiceSelection(MessageType type) {
  switch (type) {
    case MessageType::C0401:
      return QStringLiteral(
          "SELECT a.stno,a.salno,a.invno,a.saldt,a.invdt,b.bizno,a.radm,a.itax,a.iamt,a.amt,"
          "a.freetax   ,a.CaType,a.CaID1,a.CaID2,c.bizno as seller,c.stnm,b.custno,c.addres,c.tel,"
          "c.fax,c.CMCON   ,blDon=isnull(a.blDon,0),blPrt=isnull(a.blPrt,'N'), a.DonCode, a.void ,"
          "Ikey=isnull(a.ikey,'') FROM P_INVDTL a left join (select stno,salno,saltm,bizno,custno "
          "from p_salsth) b on a.stno=b.stno and a.salno=b.salno   left join (select stno,stnm,"
          "bizno,addres,tel,fax,CMCON from p_store)c on a.invstno=c.stno  WHERE a.RADM IS NOT "
          "NULL and a.crtXml is null ");
    case MessageType::C0501:
      return QStringLiteral(
          "SELECT a.stno,a.salno,a.invno,a.saldt,a.invdt,b.retdt,b.bizno,c.bizno as seller,a.radm,"
          "Ikey=isnull(a.ikey,'')  FROM P_INVDTL a left join (select stno,salno,retdt,bizno from "
          "p_saldeh) b on a.stno=b.stno and a.salno=b.salno    left join (select stno,bizno from "
          "p_store)c on a.invstno=c.stno WHERE a.void=1 and a.RADM IS NOT NULL and a.crtXml2 is "
          "null  ");
    case MessageType::C0701:
      return QStringLiteral(
          "SELECT a.stno,a.salno,a.invno,a.saldt,bizno=isnull(b1.bizno,b.bizno),c.bizno as "
          "seller, getdt=ReupDT ,a.radm,Ikey=isnull(a.ikey,'')  FROM P_INVDTL a    left join "
          "(select stno,salno,bizno from p_salsth) b1 on a.stno=b1.stno and a.salno=b1.salno    "
          "left join (select stno,salno,bizno from p_saldeh) b on a.stno=b.stno and "
          "a.salno=b.salno    left join (select stno,bizno from p_store)c on a.invstno=c.stno "
          "WHERE a.RADM IS NOT NULL and a.ReupDT is not null ");
    default:
      return QString();
  }
}

QString allowanceSelection(MessageType type) {
  switch (type) {
    case MessageType::D0401:
      return QStringLiteral(
          "select a.*,b.invstno,b.saldt,b.invdt,d.stnm,d.seller,d.addres,b.radm,b.Ikey  from (    "
          "select retno,retdt,stno,salno,invno,custno,acamt=total-ROUND(saltax,0),saltax=ROUND("
          "saltax,0),total,bizno   from m_retsh where dctp='2' and ISNULL(invno,'')<>'' and "
          "confm2=1 and crtxml is null  )a left join (   select stno,salno,invno,invstno,saldt,"
          "invdt,radm,crtxml,crtXml2,Ikey=isnull(ikey,'') from P_INVDTL )b on a.stno=b.stno and "
          "a.salno=b.salno and a.invno=b.invno   left join (select stno,salno,saltm from "
          "p_salsth) c on a.stno=c.stno and a.salno=c.salno  left join (select stno,stnm,bizno as "
          "seller,addres from p_store)d on b.invstno=d.stno  where ISNULL(b.radm,'')<>'' and "
          "b.crtXml is not null ");
    case MessageType::D0501:
      return QStringLiteral(
          "select a.*,b.invstno,b.saldt,b.invdt,d.stnm,d.seller,b.radm,b.Ikey  from (    select "
          "retno,retdt,stno,salno,invno,custno,caldt,CalRmk,bizno   from m_retsh where dctp='2' "
          "and ISNULL(invno,'')<>'' and confm2=1 and crtxml is not null and iscal=1 and crtxml2 "
          "is null )a left join (   select stno,salno,invno,invstno,saldt,invdt,radm,crtxml,"
          "crtXml2,Ikey=isnull(ikey,'') from P_INVDTL )b on a.stno=b.stno and a.salno=b.salno "
          "and a.invno=b.invno   left join (select stno,stnm,bizno as seller from p_store)d on "
          "b.invstno=d.stno  where ISNULL(b.radm,'')<>'' and b.crtXml is not null ");
    default:
      return QString();
  }
}

// The changes and the condition of each invoice mark; the where clause is shared.
struct InvoiceMarkParts {
  QString set;
  QString tail;
};

InvoiceMarkParts invoiceMarkParts(MessageType type) {
  switch (type) {
    case MessageType::C0401:
      return {QStringLiteral("update p_invdtl set crtXml=getdate() "),
              QStringLiteral("crtXml is null ")};
    case MessageType::C0501:
      return {QStringLiteral("update p_invdtl set crtXml2=getdate() "),
              QStringLiteral("crtXml2 is null ")};
    case MessageType::C0701:
      return {QStringLiteral("update p_invdtl set ReupDT=null, crtxml=null, crtxml2=null  "),
              QStringLiteral("ReupDT is not null ")};
    default:
      return {};
  }
}

}  // namespace

QString exportSelection(MessageType type) {
  const QString invoices = invoiceSelection(type);
  return invoices.isEmpty() ? allowanceSelection(type) : invoices;
}

QString invoiceLinesSelection(bool cancelledSale, const QString& stno, const QString& salno) {
  return QStringLiteral(
             "select a.seq,a.merno,b.mernm,a.qty,price=round(a.price,4),total=round(a.total,4),"
             "a.heatax,a.saltax,b.saltaxtp from %1 a left join (select merno,mernm,saltaxtp="
             "ISNULL(saltax,'1') from p_items)b on a.merno=b.merno  where a.stno='%2' and "
             "a.salno='%3'")
      .arg(cancelledSale ? QStringLiteral("p_salded") : QStringLiteral("p_salstd"), sqlEscape(stno),
           sqlEscape(salno));
}

QString allowanceLinesSelection(const QString& retno) {
  return QStringLiteral(
             "select a.stno,a.salno,a.invno,a.seq,a.salseq,a.merno,a.qty,a.price,a.acamt,"
             "a.saltax,a.total,c.mernm  from (    select retno,seq,stno,salno,invno,salseq,"
             "merno,qty,price,acamt=total-ROUND(saltax,0),saltax=ROUND(saltax,0),total,id   "
             "from m_retsd where retno='%1' )a left join (select merno,mernm from p_items)c on "
             "a.merno=c.merno")
      .arg(sqlEscape(trimValue(retno)));
}

QString invoiceMark(MessageType type, const QString& stno, const QString& salno,
                    const QString& invno) {
  const InvoiceMarkParts parts = invoiceMarkParts(type);
  if (parts.set.isEmpty()) return QString();
  return parts.set +
         QStringLiteral("where stno='%1'  and salno='%2'  and invno='%3'  and ")
             .arg(sqlEscape(stno), sqlEscape(salno), sqlEscape(invno)) +
         parts.tail;
}

QString allowanceMark(MessageType type, const QString& retno) {
  const QString key = sqlEscape(retno);
  switch (type) {
    case MessageType::D0401:
      return QStringLiteral(
                 "update m_retsh set crtXml=getdate() where   retno='%1'  and crtXml is null ")
          .arg(key);
    case MessageType::D0501:
      return QStringLiteral(
                 "update m_retsh set crtXml2=getdate() where   retno='%1'  and crtXml2 is null")
          .arg(key);
    default:
      return QString();
  }
}

}  // namespace dt::einvoice
