#pragma once

#include "config/Settings.h"
#include "einvoice/MessageType.h"

namespace dt::einvoice {

// The message version the store writes: its eMIG setting, which the settings reader has
// already held to "3.1" or "4.1" (3.1 when the key is missing).
MigVersion configuredVersion(const config::Settings& settings);

}  // namespace dt::einvoice
