#pragma once

#include <QString>
#include <optional>

namespace dt::db {
class Connection;
}

namespace dt::startup {

// The store's own tax identifier (p_store.bizno of the store) when it fails the checksum:
// it is the seller of every invoice, so the checks before writing would refuse them all.
struct StoreTaxIdFault {
  QString stno;
  QString bizno;
};

// Reads the store's row of p_store on `local`. Nothing when the identifier passes, or when
// the row or the table is not there (that is no question of the identifier).
std::optional<StoreTaxIdFault> storeTaxIdFault(db::Connection& local, const QString& stno);

// What the operator is told at start-up (the window's box, the headless log).
QString storeTaxIdWarning(const StoreTaxIdFault& fault);
// The same for the command line, in English.
QString storeTaxIdNotice(const StoreTaxIdFault& fault);

}  // namespace dt::startup
