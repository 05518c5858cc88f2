CREATE TABLE [dbo].[s_dtlog3] ([serial] [int] IDENTITY(1,1) NOT NULL, stno varchar(10) NULL, sheet nvarchar(20), dir char(1) DEFAULT ('9'), trndt datetime, remark nvarchar(200), CONSTRAINT PK_s_dtlog3 PRIMARY KEY CLUSTERED (serial ASC)) ON [PRIMARY]
ALTER TABLE m_sysauto2 ADD prgnm2 varchar(20) NULL, lastrun datetime
ALTER TABLE m_sysauto2 ALTER COLUMN macid varchar(10) NOT NULL
CREATE UNIQUE INDEX ix_invuplog ON s_invuplog (stno, invno)
