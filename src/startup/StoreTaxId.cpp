#include "startup/StoreTaxId.h"

#include "checks/FieldRules.h"
#include "db/Connection.h"
#include "db/SqlText.h"

namespace dt::startup {

std::optional<StoreTaxIdFault> storeTaxIdFault(db::Connection& local, const QString& stno) {
  QString bizno;
  try {
    db::Rowset rows = local.query(QStringLiteral("select bizno from p_store where stno=") +
                                  db::sqlLiteral(stno.trimmed()));
    if (rows.isEmpty()) return std::nullopt;
    rows.first();
    bizno = rows.text(QStringLiteral("bizno")).trimmed();
  } catch (const std::exception&) {
    return std::nullopt;  // no point-of-sale tables here: nothing to say about them
  }
  if (checks::taxIdValid(bizno)) return std::nullopt;
  return StoreTaxIdFault{stno.trimmed(), bizno};
}

QString storeTaxIdWarning(const StoreTaxIdFault& fault) {
  return QStringLiteral(
             "門市 %1 的統一編號「%2」檢查碼錯誤，所有發票都會因資料不合法而無法產檔，"
             "請先修正 p_store 的 bizno")
      .arg(fault.stno, fault.bizno);
}

QString storeTaxIdNotice(const StoreTaxIdFault& fault) {
  return QStringLiteral(
             "store %1: its tax ID '%2' (p_store.bizno) fails the checksum; every invoice "
             "would be refused until it is corrected")
      .arg(fault.stno, fault.bizno);
}

}  // namespace dt::startup
