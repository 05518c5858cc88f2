#include "einvoice/ConfiguredVersion.h"

namespace dt::einvoice {

MigVersion configuredVersion(const config::Settings& settings) {
  return parseMigVersion(settings.eMIG).value_or(MigVersion::V31);
}

}  // namespace dt::einvoice
