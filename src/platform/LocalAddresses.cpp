#include "platform/LocalAddresses.h"

#include <QHostAddress>
#include <QNetworkInterface>

namespace dt::platform {

QStringList localIPv4Addresses() {
  QStringList out;
  const QList<QHostAddress> all = QNetworkInterface::allAddresses();
  for (const QHostAddress& a : all) {
    if (a.protocol() == QAbstractSocket::IPv4Protocol) out << a.toString();
  }
  return out;
}

}  // namespace dt::platform
