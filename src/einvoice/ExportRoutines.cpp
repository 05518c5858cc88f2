#include "einvoice/MessageExports.h"

namespace dt::einvoice {

ExportRoutine exportRoutine(MessageType type) {
  switch (type) {
    case MessageType::C0401:
      return INVC0401;
    case MessageType::C0501:
      return INVC0501;
    case MessageType::C0701:
      return INVC0701;
    case MessageType::D0401:
      return INVD0401;
    case MessageType::D0501:
      return INVD0501;
  }
  return nullptr;
}

}  // namespace dt::einvoice
