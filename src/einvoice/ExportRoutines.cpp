#include "einvoice/MessageExports.h"

namespace dt::einvoice {

ExportRoutine exportRoutine(MessageType type) {
  switch (type) {
    case MessageType::C0401:
      return exportInvoices;
    case MessageType::C0501:
      return exportCancellations;
    case MessageType::C0701:
      return exportVoids;
    case MessageType::D0401:
      return exportAllowances;
    case MessageType::D0501:
      return exportAllowanceCancellations;
  }
  return nullptr;
}

}  // namespace dt::einvoice
