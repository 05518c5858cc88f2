#include "einvoice/TestRecordStatements.h"

#include "db/SqlText.h"

namespace dt::einvoice {

namespace {

// The allowance made from the invoice's sale: header, its first line, then the header's
// amounts from that line. The pieces are joined with nothing between them.
QString allowanceBatch(const QString& inv) {
  return QStringLiteral(
             "insert into m_retsh (           retno ,retdt ,retp ,dctp ,bizno ,stno ,salno ,ordno "
             ",invno ,retstk ,           subam  ,usrid ,entdt,iscal,confm,confm2 ) select "
             "'SB'+SUBSTRING(salno,3,10),CONVERT(varchar(10), GETDATE(),111),1,2           , "
             "bizno, stno , salno , ordno , invno , recstk ,subam  ,usrid ,getdate(),0,1,1      "
             "     from  p_salsth where invno ='") +
         inv +
         QStringLiteral(
             "'insert into m_retsd (              retno ,seq ,stno ,macid ,salno ,invno ,salseq "
             ",merno ,NOQTY ,qty ,              price ,acamt,saltax,total ,remark ,usrid ,entdt ) "
             "select top 1     'SB'+SUBSTRING(a.salno,3,10),a.seq ,a.stno ,a.macid ,a.salno , "
             "b.invno ,a.seq ,a.merno ,a.qty ,a.qty              ,a.price,a.total ,a.saltax "
             ",a.total ,a.remark ,a.usrid ,getdate()               from  p_salstd a left join "
             "p_salsth b on a.salno = b.salno where b.invno ='") +
         inv + QStringLiteral("'") + QString(89, QLatin1Char(' ')) +
         QStringLiteral(
             "update a set a.acamt = b.acamt ,a.saltax = b.saltax ,a.total = b.total ,a.toamt = "
             "b.total  ") +
         QStringLiteral(
             "      from  m_retsh a left join m_retsd b on a.salno = b.salno where "
             "a.invno=") +
         QStringLiteral("'") + inv + QStringLiteral("'");
}

}  // namespace

bool hasTestRecord(MessageType type) {
  return type == MessageType::C0701 || type == MessageType::D0401 || type == MessageType::D0501;
}

QString testRecordStatement(MessageType type, const QString& invno) {
  const QString inv = db::sqlEscape(invno);
  switch (type) {
    case MessageType::C0701:
      return QStringLiteral("update p_invdtl set ReupDT=getdate() where invno='") + inv +
             QStringLiteral("'");
    case MessageType::D0401:
      return allowanceBatch(inv);
    case MessageType::D0501:
      return QStringLiteral(
                 "update m_retsh set caldt=getdate() ,confm=1 ,confm2=1 ,iscal=1 ,CalRmk = "
                 "'已折讓作廢' where invno='") +
             inv + QStringLiteral("'");
    default:
      return QString();
  }
}

}  // namespace dt::einvoice
