/*
 * Returns every IPv4 address on the machine's interfaces as text, in the order Qt reports them,
 * loopback included; IPv6 addresses are left out.
 */
#include "shell/LocalAddresses.h"

#include <QHostAddress>
#include <QNetworkInterface>

namespace dt::shell {

QStringList localIPv4Addresses() {
  QStringList out;
  const QList<QHostAddress> all = QNetworkInterface::allAddresses();
  for (const QHostAddress& a : all) {
    if (a.protocol() == QAbstractSocket::IPv4Protocol) out << a.toString();
  }
  return out;
}

}  // namespace dt::shell
