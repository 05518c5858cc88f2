#pragma once

#include <QStringList>

namespace dt::platform {

// This computer's IPv4 addresses as the network stack lists them, in its order.
QStringList localIPv4Addresses();

}  // namespace dt::platform
