#pragma once

#include "einvoice/MessageType.h"

#include <QString>

// The statements the five exports send, as they send them; the tests run the same texts.
// Values from the database go in quoted as data.
namespace dt::einvoice {

// The main selection of the export of `type`: every record due at this moment.
QString exportSelection(MessageType type);

// The lines of an invoice's sale for its C0401: those of a cancelled sale are in p_salded,
// all others in p_salstd. stno and salno go in as read.
QString invoiceLinesSelection(bool cancelledSale, const QString& stno, const QString& salno);

// The lines of an allowance for its D0401; retno trimmed.
QString allowanceLinesSelection(const QString& retno);

// The mark that takes an invoice off the list of the export of `type` (C0401, C0501 or
// C0701; the C0701 mark makes the invoice due for C0401 again). stno, salno and invno go
// in exactly as read: SQL Server takes leading blanks, tabs and CRs as data, so trimmed keys
// would miss the record. Empty for the allowance messages.
QString invoiceMark(MessageType type, const QString& stno, const QString& salno,
                    const QString& invno);

// The mark that takes an allowance off the list of the export of `type` (D0401 or D0501);
// retno exactly as read. Empty for the invoice messages.
QString allowanceMark(MessageType type, const QString& retno);

}  // namespace dt::einvoice
