// The statements of the five exports and of their test records, pinned byte for byte. They
// go to SQL Server as they stand, and the store's point-of-sale software and older versions
// of this program share its tables: a changed blank, quote or column is a change of
// behaviour that the embedded engine's tests may not see. This is the one place that keeps
// its own copy of these texts; every other test runs the shipped ones. Values that come
// from the database carry a quote here, to pin how they are quoted.
#include "einvoice/ExportStatements.h"
#include "einvoice/TestRecordStatements.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <utility>

namespace dt::einvoice {
namespace {

TEST(ExportTexts, EveryStatementIsSentAsPinned) {
  using T = MessageType;
  const QString stno = QStringLiteral("S1");
  const QString salno = QStringLiteral("SA'1");
  const QString invno = QStringLiteral("AB'12345678");
  const QString retno = QStringLiteral("R'1");
  const std::function<QString()> shipped[] = {
      [] { return exportSelection(T::C0401); },
      [] { return exportSelection(T::C0501); },
      [] { return exportSelection(T::C0701); },
      [] { return exportSelection(T::D0401); },
      [] { return exportSelection(T::D0501); },
      [&] { return invoiceLinesSelection(false, stno, salno); },
      [&] { return invoiceLinesSelection(true, stno, salno); },
      [&] { return allowanceLinesSelection(retno); },
      [&] { return invoiceMark(T::C0401, stno, salno, invno); },
      [&] { return invoiceMark(T::C0501, stno, salno, invno); },
      [&] { return invoiceMark(T::C0701, stno, salno, invno); },
      [&] { return allowanceMark(T::D0401, retno); },
      [&] { return allowanceMark(T::D0501, retno); },
      [&] { return testRecordStatement(T::C0701, invno); },
      [&] { return testRecordStatement(T::D0401, invno); },
      [&] { return testRecordStatement(T::D0501, invno); },
  };
  const std::pair<const char*, const char*> expected[] = {
      {"C0401 selection",
       "SELECT a.stno,a.salno,a.invno,a.saldt,a.invdt,b.bizno,a.radm,a.itax,a.iamt,a.amt"
       ",a.freetax   ,a.CaType,a.CaID1,a.CaID2,c.bizno as seller,c.stnm,b.custno,c.addre"
       "s,c.tel,c.fax,c.CMCON   ,blDon=isnull(a.blDon,0),blPrt=isnull(a.blPrt,'N'), a.Do"
       "nCode, a.void ,Ikey=isnull(a.ikey,'') FROM P_INVDTL a left join (select stno,sal"
       "no,saltm,bizno,custno from p_salsth) b on a.stno=b.stno and a.salno=b.salno   le"
       "ft join (select stno,stnm,bizno,addres,tel,fax,CMCON from p_store)c on a.invstno"
       "=c.stno  WHERE a.RADM IS NOT NULL and a.crtXml is null "},
      {"C0501 selection",
       "SELECT a.stno,a.salno,a.invno,a.saldt,a.invdt,b.retdt,b.bizno,c.bizno as seller,"
       "a.radm,Ikey=isnull(a.ikey,'')  FROM P_INVDTL a left join (select stno,salno,retd"
       "t,bizno from p_saldeh) b on a.stno=b.stno and a.salno=b.salno    left join (sele"
       "ct stno,bizno from p_store)c on a.invstno=c.stno WHERE a.void=1 and a.RADM IS NO"
       "T NULL and a.crtXml2 is null  "},
      {"C0701 selection",
       "SELECT a.stno,a.salno,a.invno,a.saldt,bizno=isnull(b1.bizno,b.bizno),c.bizno as "
       "seller, getdt=ReupDT ,a.radm,Ikey=isnull(a.ikey,'')  FROM P_INVDTL a    left joi"
       "n (select stno,salno,bizno from p_salsth) b1 on a.stno=b1.stno and a.salno=b1.sa"
       "lno    left join (select stno,salno,bizno from p_saldeh) b on a.stno=b.stno and "
       "a.salno=b.salno    left join (select stno,bizno from p_store)c on a.invstno=c.st"
       "no WHERE a.RADM IS NOT NULL and a.ReupDT is not null "},
      {"D0401 selection",
       "select a.*,b.invstno,b.saldt,b.invdt,d.stnm,d.seller,d.addres,b.radm,b.Ikey  fro"
       "m (    select retno,retdt,stno,salno,invno,custno,acamt=total-ROUND(saltax,0),sa"
       "ltax=ROUND(saltax,0),total,bizno   from m_retsh where dctp='2' and ISNULL(invno,"
       "'')<>'' and confm2=1 and crtxml is null  )a left join (   select stno,salno,invn"
       "o,invstno,saldt,invdt,radm,crtxml,crtXml2,Ikey=isnull(ikey,'') from P_INVDTL )b "
       "on a.stno=b.stno and a.salno=b.salno and a.invno=b.invno   left join (select stn"
       "o,salno,saltm from p_salsth) c on a.stno=c.stno and a.salno=c.salno  left join ("
       "select stno,stnm,bizno as seller,addres from p_store)d on b.invstno=d.stno  wher"
       "e ISNULL(b.radm,'')<>'' and b.crtXml is not null "},
      {"D0501 selection",
       "select a.*,b.invstno,b.saldt,b.invdt,d.stnm,d.seller,b.radm,b.Ikey  from (    se"
       "lect retno,retdt,stno,salno,invno,custno,caldt,CalRmk,bizno   from m_retsh where"
       " dctp='2' and ISNULL(invno,'')<>'' and confm2=1 and crtxml is not null and iscal"
       "=1 and crtxml2 is null )a left join (   select stno,salno,invno,invstno,saldt,in"
       "vdt,radm,crtxml,crtXml2,Ikey=isnull(ikey,'') from P_INVDTL )b on a.stno=b.stno a"
       "nd a.salno=b.salno and a.invno=b.invno   left join (select stno,stnm,bizno as se"
       "ller from p_store)d on b.invstno=d.stno  where ISNULL(b.radm,'')<>'' and b.crtXm"
       "l is not null "},
      {"lines of a sale",
       "select a.seq,a.merno,b.mernm,a.qty,price=round(a.price,4),total=round(a.total,4)"
       ",a.heatax,a.saltax,b.saltaxtp from p_salstd a left join (select merno,mernm,salt"
       "axtp=ISNULL(saltax,'1') from p_items)b on a.merno=b.merno  where a.stno='S1' and"
       " a.salno='SA''1'"},
      {"lines of a cancelled sale",
       "select a.seq,a.merno,b.mernm,a.qty,price=round(a.price,4),total=round(a.total,4)"
       ",a.heatax,a.saltax,b.saltaxtp from p_salded a left join (select merno,mernm,salt"
       "axtp=ISNULL(saltax,'1') from p_items)b on a.merno=b.merno  where a.stno='S1' and"
       " a.salno='SA''1'"},
      {"lines of an allowance",
       "select a.stno,a.salno,a.invno,a.seq,a.salseq,a.merno,a.qty,a.price,a.acamt,a.sal"
       "tax,a.total,c.mernm  from (    select retno,seq,stno,salno,invno,salseq,merno,qt"
       "y,price,acamt=total-ROUND(saltax,0),saltax=ROUND(saltax,0),total,id   from m_ret"
       "sd where retno='R''1' )a left join (select merno,mernm from p_items)c on a.merno"
       "=c.merno"},
      {"C0401 mark",
       "update p_invdtl set crtXml=getdate() where stno='S1'  and salno='SA''1'  and inv"
       "no='AB''12345678'  and crtXml is null "},
      {"C0501 mark",
       "update p_invdtl set crtXml2=getdate() where stno='S1'  and salno='SA''1'  and in"
       "vno='AB''12345678'  and crtXml2 is null "},
      {"C0701 mark",
       "update p_invdtl set ReupDT=null, crtxml=null, crtxml2=null  where stno='S1'  and"
       " salno='SA''1'  and invno='AB''12345678'  and ReupDT is not null "},
      {"D0401 mark",
       "update m_retsh set crtXml=getdate() where   retno='R''1'  and crtXml is null "},
      {"D0501 mark",
       "update m_retsh set crtXml2=getdate() where   retno='R''1'  and crtXml2 is null"},
      {"C0701 test record", "update p_invdtl set ReupDT=getdate() where invno='AB''12345678'"},
      {"D0401 test record",
       "insert into m_retsh (           retno ,retdt ,retp ,dctp ,bizno ,stno ,salno ,or"
       "dno ,invno ,retstk ,           subam  ,usrid ,entdt,iscal,confm,confm2 ) select "
       "'SB'+SUBSTRING(salno,3,10),CONVERT(varchar(10), GETDATE(),111),1,2           , b"
       "izno, stno , salno , ordno , invno , recstk ,subam  ,usrid ,getdate(),0,1,1     "
       "      from  p_salsth where invno ='AB''12345678'insert into m_retsd (           "
       "   retno ,seq ,stno ,macid ,salno ,invno ,salseq ,merno ,NOQTY ,qty ,           "
       "   price ,acamt,saltax,total ,remark ,usrid ,entdt ) select top 1     'SB'+SUBST"
       "RING(a.salno,3,10),a.seq ,a.stno ,a.macid ,a.salno , b.invno ,a.seq ,a.merno ,a."
       "qty ,a.qty              ,a.price,a.total ,a.saltax ,a.total ,a.remark ,a.usrid ,"
       "getdate()               from  p_salstd a left join p_salsth b on a.salno = b.sal"
       "no where b.invno ='AB''12345678'                                                "
       "                                         update a set a.acamt = b.acamt ,a.salta"
       "x = b.saltax ,a.total = b.total ,a.toamt = b.total        from  m_retsh a left j"
       "oin m_retsd b on a.salno = b.salno where a.invno='AB''12345678'"},
      {"D0501 test record",
       "update m_retsh set caldt=getdate() ,confm=1 ,confm2=1 ,iscal=1 ,CalRmk = '已折讓作廢'"
       " where invno='AB''12345678'"},
  };
  ASSERT_EQ(std::size(shipped), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].first);
    EXPECT_EQ(shipped[i]().toStdString(), std::string(expected[i].second));
  }
}

TEST(ExportTexts, OnlyTheInvoiceMessagesHaveInvoiceMarksAndOnlyTheAllowancesAllowanceMarks) {
  for (MessageType type : {MessageType::D0401, MessageType::D0501}) {
    EXPECT_TRUE(
        invoiceMark(type, QStringLiteral("S1"), QStringLiteral("SA1"), QStringLiteral("AB12345678"))
            .isEmpty());
  }
  for (MessageType type : {MessageType::C0401, MessageType::C0501, MessageType::C0701}) {
    EXPECT_TRUE(allowanceMark(type, QStringLiteral("R1")).isEmpty());
    EXPECT_EQ(hasTestRecord(type), type == MessageType::C0701);
  }
}

}  // namespace
}  // namespace dt::einvoice
