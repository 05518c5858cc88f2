#include "schema/SchemaSteps.h"

namespace dt::schema {

namespace {

// In the order of Step.
const SchemaStep kSteps[kStepCount] = {
    // Create a missing table or add a missing column.
    {" select  id   from   sysobjects   where   id   =   object_id('s_dtlog')",
     " CREATE TABLE s_dtlog   (serial int IDENTITY(1,1),  stno varchar(10) ,  item nvarchar(20), "
     "itmdsc nvarchar(30), trndt Datetime, enddt Datetime, qty int, usrid varchar(16), entdt "
     "Datetime, CONSTRAINT PK_s_dtlog PRIMARY KEY (serial,stno,item,trndt))"},
    {" select   *   from   syscolumns   where   id=( select id from sysobjects where "
     "name='s_dtlog') and name='enddt'",
     " ALTER table s_dtlog add enddt  datetime  "},
    {" select   *   from   sysobjects   where   id   =   object_id('s_dtlog2')",
     " CREATE TABLE s_dtlog2  ( [serial] [int] IDENTITY(1,1) , stno varchar(10) ,  item "
     "nvarchar(20) ,  itmdsc nvarchar(50) ,  trndt Datetime, qty int, usrid varchar(16), entdt "
     "Datetime,    CONSTRAINT PK_s_dtlog2 PRIMARY KEY (serial,stno,item,trndt))"},
    {" select   *   from   sysobjects   where   id   =   object_id('s_dtlog3')",
     " CREATE TABLE s_dtlog3  ( [serial] [int] IDENTITY(1,1) , stno varchar(10) ,  sheet "
     "nvarchar(20) ,  trndt Datetime, dir nvarchar(1) ,  remark nvarchar(60) ,  usrid varchar(16), "
     "entdt Datetime,    CONSTRAINT PK_s_dtlog3 PRIMARY KEY (serial,stno,sheet,trndt))"},
    {" select   *   from   sysobjects   where   id   =   object_id('s_dtLive')",
     " CREATE TABLE s_dtLive  ( [serial] [int] IDENTITY(1,1) , stno varchar(10) ,  chkdt Datetime, "
     "prgnm varchar(10), usrid varchar(16), entdt Datetime,    CONSTRAINT PK_s_dtLive PRIMARY KEY "
     "(serial,stno,chkdt))"},
    {" select name from syscolumns  where id=( select id from sysobjects where name='s_dtLive') "
     "and name='prgnm'",
     " ALTER TABLE s_dtLive ADD prgnm varchar(10) "},
    {" select  id   from   sysobjects   where   id   =   object_id('m_sysauto')",
     " CREATE TABLE m_sysauto(  \tmacid varchar(6) NOT NULL, \tstno varchar(10) NOT NULL, \tprgnm "
     "varchar(10) NOT NULL, \tseq int NOT NULL, \tbtime nvarchar(10) NULL, \tetime nvarchar(10) "
     "NULL, \tintal int NULL, \tact nvarchar(10) NULL,  \tINOUT nvarchar(3) NULL, \tw1 bit NULL, "
     "\tw2 bit NULL, \tw3 bit NULL, \tw4 bit NULL, \tw5 bit NULL, \tw6 bit NULL, \tw0 bit NULL, "
     "\tremark nvarchar(20) NULL,  \tusrid char(10) NULL, \tentdt datetime NULL, \tCONSTRAINT "
     "PK_m_sysauto PRIMARY KEY CLUSTERED ( macid ASC, stno ASC, prgnm ASC, seq ASC ) ) "},
    {" select name from syscolumns  where id=( select id from sysobjects where name='m_sysauto') "
     "and name='idx_tp'",
     " alter table m_sysauto add idx_tp integer "},
    {" select name from syscolumns  where id=( select id from sysobjects where name='m_sysauto') "
     "and name='idx_da'",
     " alter table m_sysauto add idx_da integer "},
    {" select  id   from   sysobjects   where   id   =   object_id('T_Login')",
     " CREATE TABLE T_Login(  suser nvarchar(12) NOT NULL,  dt datetime NOT NULL,  stno "
     "varchar(10) NULL, prgnm varchar(10) NULL,  usrid varchar(12) NULL,  entdt datetime NULL,  "
     "CONSTRAINT PK_T_FileIO PRIMARY KEY CLUSTERED (suser ASC,dt ASC) )  "},
    {" select * from sysobjects where id=object_id('s_dtStart')",
     " CREATE TABLE s_dtStart(   serial int IDENTITY(1,1) NOT NULL,  stno varchar(10) NOT NULL, "
     "macid nvarchar(10), ip varchar(20) NULL, remark varchar(20) NULL, entdt datetime NULL, "
     "CONSTRAINT PK_s_dtStart PRIMARY KEY CLUSTERED(\tserial ASC,\tstno ASC)  )  "},
    // The invoice log; its column checks run only on a table an older version made.
    {" select * from sysobjects where id=object_id('s_invuplog')",
     " CREATE TABLE s_invuplog(  stno nvarchar(10) NOT NULL,\tserial int NOT NULL,invno "
     "nvarchar(12) NOT NULL,salno nvarchar(20) NULL,ssts nvarchar(10) NULL, filnm varchar(100) "
     "NULL, sts2 varchar(2), remak varchar(50), usrid nvarchar(16) NULL,\tentdt datetime NULL  "
     "CONSTRAINT PK_s_invuplog PRIMARY KEY CLUSTERED (stno ASC,serial ASC,invno ASC))  "},
    {" select name from syscolumns  where id=( select id from sysobjects where name='s_invuplog') "
     "and name='filnm'",
     " alter table s_invuplog add filnm varchar(100) "},
    {" select name from syscolumns  where id=( select id from sysobjects where name='s_invuplog') "
     "and name='remak'",
     " alter table s_invuplog add remak varchar(50) "},
    {" select name from syscolumns  where id=( select id from sysobjects where name='s_invuplog') "
     "and name='sts2'",
     " alter table s_invuplog add sts2 varchar(2) "},
    // The schedule, the width of its machine number, and the invoice log's index.
    {" select  id   from   sysobjects   where   id   =   object_id('m_sysauto2')",
     " CREATE TABLE m_sysauto2(  macid varchar(6) NOT NULL,stno varchar(10) NULL,prgnm char(30) "
     "NOT "
     "NULL,seq int NOT NULL,btime nvarchar(10) NULL ,etime nvarchar(10) NULL,intal int NULL,act "
     "nvarchar(10) NULL,INOUT nvarchar(3) NULL, w1 bit NULL,w2 bit NULL,w3 bit NULL,w4 bit NULL,w5 "
     "bit NULL,w6 bit NULL,w0 bit NULL, remark nvarchar(20) NULL,sysno int NULL,sysdt datetime "
     "NULL "
     ",idx_tp int NULL,idx_da int NULL,custno varchar(20) NULL,usrid char(10) NULL,entdt datetime "
     "NULL ) "},
    {" select name,prec from syscolumns where id=( select id from sysobjects where "
     "name='m_sysauto2') and name='macid'",
     " ALTER TABLE m_sysauto2 ALTER COLUMN macid nvarchar(6)"},
    // The upload asks the invoice log about every waiting file by its invoice number, and
    // each new row is numbered from the highest serial of its store and invoice. Without this
    // index both read the whole log, which grows by a few rows with every invoice the store
    // issues. The serial is part of it so that the highest one is found at the end of the
    // invoice's entries: with (invno, stno) alone SQLite preferred to walk the key
    // (stno, serial) backwards through the whole store.
    {" select name from sysindexes where id=object_id('s_invuplog') and "
     "name='IX_s_invuplog_invno'",
     " CREATE INDEX IX_s_invuplog_invno ON s_invuplog (invno, stno, serial)"},
    // Which process runs the schedule of a store and machine: one row while a runner holds
    // it, with the process's computer, number and start mark and its last sign of life.
    {" select * from sysobjects where id=object_id('s_dtLease')",
     " CREATE TABLE s_dtLease(  stno varchar(10) NOT NULL, macid nvarchar(10) NOT NULL, host "
     "nvarchar(100) NULL, pid int NULL, pstart varchar(20) NULL, started datetime NULL, "
     "heartbeat datetime NULL, CONSTRAINT PK_s_dtLease PRIMARY KEY CLUSTERED (stno ASC, macid "
     "ASC) )  "},
};

}  // namespace

const SchemaStep& schemaStep(Step step) { return kSteps[static_cast<int>(step)]; }

QString probeOf(Step step) { return QString::fromLatin1(schemaStep(step).probe); }

QString statementOf(Step step) { return QString::fromLatin1(schemaStep(step).statement); }

}  // namespace dt::schema
