#include "support/PlantedReportDay.h"

#include "fixtures/PosFixture.h"
#include "schema/ProgramTables.h"

namespace dt::test {

namespace {

using fixtures::fixtureTime;

QDateTime at(int day, int hour, int minute, int second = 0) {
  return fixtureTime(day, hour, minute, second);
}

// One issued invoice with its sale on `machine`; a cancelled sale's header is in p_saldeh.
void addInvoiceOf(fixtures::PosFixture& fx, const QString& salno, const QString& machine,
                  const QString& invno, const QDateTime& when, bool cancelled = false,
                  const QVariant& reupdt = {}) {
  if (cancelled) {
    fx.addCancellation({.salno = salno, .macid = machine, .retdt = when.addSecs(3600)});
  } else {
    fx.addSale({.salno = salno, .macid = machine, .saltm = when, .invno = invno});
  }
  fx.addInvoice({.salno = salno,
                 .invno = invno,
                 .saldt = when,
                 .invdt = when,
                 .void_ = cancelled,
                 .ReupDT = reupdt});
}

void addLogRow(fixtures::PosFixture& fx, const QString& invno, int serial, const QString& salno,
               const QString& type, const QString& sts2, const QDateTime& when) {
  fx.insert(QStringLiteral("s_invuplog"), {{"stno", QStringLiteral("001")},
                                           {"serial", serial},
                                           {"invno", invno},
                                           {"salno", salno},
                                           {"ssts", type},
                                           {"filnm", invno + QStringLiteral(".xml")},
                                           {"sts2", sts2},
                                           {"remak", QStringLiteral("x")},
                                           {"usrid", QStringLiteral("DT")},
                                           {"entdt", when}});
}

void addLog(fixtures::PosFixture& fx) {
  const QString c0401 = QStringLiteral("C0401");
  const QString done = QStringLiteral("1");
  const QString refused = QStringLiteral("2");
  const QString upload = QStringLiteral("upload");
  addLogRow(fx, QStringLiteral("AB12345678"), 1, QStringLiteral("S1"), c0401, done, at(3, 10, 5));
  addLogRow(fx, QStringLiteral("AB12345678"), 2, upload, c0401, done, at(3, 10, 10));
  addLogRow(fx, QStringLiteral("AB12345678"), 3, QStringLiteral("S1"), QStringLiteral("D0401"),
            done, at(3, 15, 5));
  addLogRow(fx, QStringLiteral("AB12345679"), 1, QStringLiteral("S2"), c0401, done, at(3, 11, 5));
  addLogRow(fx, QStringLiteral("AB12345681"), 1, QStringLiteral("Verify"), c0401, refused,
            at(4, 0, 5));
  addLogRow(fx, QStringLiteral("AC00000012"), 1, QStringLiteral("Verify"), c0401, refused,
            at(3, 12, 0));
  addLogRow(fx, QStringLiteral("AC00000012"), 2, QStringLiteral("T2"), c0401, done, at(3, 12, 5));
  addLogRow(fx, QStringLiteral("AC00000013"), 1, QStringLiteral("T3"), c0401, done, at(3, 12, 6));
  addLogRow(fx, QStringLiteral("AC00000013"), 2, upload, c0401, done, at(3, 12, 7));
  addLogRow(fx, QStringLiteral("AC00000013"), 3, QStringLiteral("T3"), QStringLiteral("C0501"),
            done, at(3, 14, 0));
  addLogRow(fx, QStringLiteral("AC00000013"), 4, upload, QStringLiteral("C0501"), done,
            at(3, 14, 5));
  // AB12345677 of the 2nd was voided on the 3rd: written and sent, its ReupDT cleared.
  addLogRow(fx, QStringLiteral("AB12345677"), 1, QStringLiteral("S5"), QStringLiteral("C0701"),
            done, at(3, 16, 0));
  addLogRow(fx, QStringLiteral("AB12345677"), 2, upload, QStringLiteral("C0701"), done,
            at(3, 16, 5));
}

}  // namespace

void plantReportDay(db::Connection& db) {
  schema::createOrUpgradeTables(db);
  fixtures::PosFixture fx(db);
  fx.createTables();
  fx.addBasics();
  const QString one = QStringLiteral("01");
  const QString two = QStringLiteral("02");
  addInvoiceOf(fx, QStringLiteral("S0"), one, QStringLiteral("AB12345678"),
               QDateTime(QDate(2017, 1, 20), QTime(9, 0)));
  addInvoiceOf(fx, QStringLiteral("S5"), one, QStringLiteral("AB12345677"), at(2, 23, 59, 59));
  addInvoiceOf(fx, QStringLiteral("S1"), one, QStringLiteral("AB12345678"), at(3, 10, 0));
  addInvoiceOf(fx, QStringLiteral("S2"), one, QStringLiteral("AB12345679"), at(3, 11, 0));
  addInvoiceOf(fx, QStringLiteral("S3"), one, QStringLiteral("AB12345681"), at(3, 23, 59, 59));
  addInvoiceOf(fx, QStringLiteral("S4"), one, QStringLiteral("AB12345682"), at(4, 0, 0));
  addInvoiceOf(fx, QStringLiteral("T1"), two, QStringLiteral("AC00000010"), at(3, 9, 0), false,
               at(3, 13, 0));
  addInvoiceOf(fx, QStringLiteral("T2"), two, QStringLiteral("AC00000012"), at(3, 11, 30));
  addInvoiceOf(fx, QStringLiteral("T3"), two, QStringLiteral("AC00000013"), at(3, 12, 0), true);
  fx.addAllowance({.retno = QStringLiteral("R1"),
                   .retdt = at(3, 15, 0),
                   .salno = QStringLiteral("S1"),
                   .invno = QStringLiteral("AB12345678")});
  addLog(fx);
}

}  // namespace dt::test
