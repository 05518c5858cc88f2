#pragma once

#include <QString>

namespace dt::demo {

// The last sales of the demo break a field rule of the e-invoice platform on purpose, one
// rule each, so that the checks before writing have something to show: the certain one is
// refused ("資料不合法"), the others are written with a warning row in the document log.
// They fall on the last day, after every other sale: a business invoice refused today is
// still days from its deadline, so the late and the near refusals keep their roles.
enum class DemoFlaw { None, BadBuyerId, PrintedWithCarrier, LineAmountOff, BadMobileBarcode };

struct DemoFlawDef {
  DemoFlaw flaw;
  const char* rule;  // the rule's short name, as `dtctl check` prints it
  bool refused;      // true: the export refuses the record; false: written with a warning
  const char* what;  // what is wrong with the sale
};

// In the order of the sales that carry them.
inline constexpr DemoFlawDef kDemoFlaws[] = {
    {DemoFlaw::BadBuyerId, "buyer-id", true,
     "a business buyer whose tax ID 53212538 fails the checksum"},
    {DemoFlaw::PrintedWithCarrier, "printed-carrier", false,
     "printed, and kept on a mobile barcode as well"},
    {DemoFlaw::LineAmountOff, "line-amount", false,
     "its first line's amount is 10 more than quantity x price"},
    {DemoFlaw::BadMobileBarcode, "mobile-barcode", false,
     "a mobile barcode with small letters (/abc1234)"},
};
inline constexpr int kDemoFlawCount = static_cast<int>(sizeof(kDemoFlaws) / sizeof(kDemoFlaws[0]));

// A sale of the demo that breaks a rule.
struct FlawedInvoice {
  QString invno;
  const DemoFlawDef* def = nullptr;
};

}  // namespace dt::demo
