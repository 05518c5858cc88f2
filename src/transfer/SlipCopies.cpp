#include "transfer/SlipCopies.h"

#include "db/SqlText.h"

namespace dt::transfer {

namespace {

// The lines of a confirmed header: the line table first, so that its own stno, salno,
// macid ... are the ones a lookup by name finds.
QString confirmedLines(const QString& table, const QString& stno, const QString& salno) {
  return QStringLiteral(
             "select * from %1  left join  p_salsth on  %1.stno=p_salsth.stno and  "
             "%1.salno=p_salsth.salno  where p_salsth.confm2=1 and  %1.stno='%2' and "
             "%1.salno='%3'")
      .arg(table, stno, salno);
}

}  // namespace

std::vector<SlipCopy> slipCopies(const QString& stno, const QString& salno, bool withSalstd2) {
  const QString st = db::sqlEscape(stno);
  const QString sa = db::sqlEscape(salno);
  const QStringList lineKeys{QStringLiteral("stno"), QStringLiteral("macid"),
                             QStringLiteral("salno"), QStringLiteral("seq")};
  std::vector<SlipCopy> copies;
  copies.push_back(
      {QStringLiteral("p_salsth"),
       QStringLiteral("select * from p_salsth where  confm2=1 and  stno='%1' and salno='%2'")
           .arg(st, sa),
       {QStringLiteral("stno"), QStringLiteral("macid"), QStringLiteral("salno")},
       MissingColumn::Error,
       true});
  copies.push_back({QStringLiteral("p_salstd"), confirmedLines(QStringLiteral("p_salstd"), st, sa),
                    lineKeys, MissingColumn::Error, false});
  if (withSalstd2) {
    copies.push_back({QStringLiteral("p_salstd2"),
                      confirmedLines(QStringLiteral("p_salstd2"), st, sa), lineKeys,
                      MissingColumn::Error, false});
  }
  copies.push_back(
      {QStringLiteral("p_invdtl"),
       QStringLiteral("select * from p_invdtl where stno='%1' and salno='%2'").arg(st, sa),
       {QStringLiteral("stno"), QStringLiteral("salno"), QStringLiteral("serial")},
       MissingColumn::Error,
       false});
  copies.push_back(
      {QStringLiteral("p_paydtl"),
       QStringLiteral("select * from p_paydtl where stno='%1' and salno='%2'").arg(st, sa),
       {QStringLiteral("stno"), QStringLiteral("salno"), QStringLiteral("seq")},
       MissingColumn::Skip,
       false});
  return copies;
}

}  // namespace dt::transfer
