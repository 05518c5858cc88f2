#include "checks/FieldRules.h"

#include <QHash>
#include <QRegularExpression>
#include <cmath>

namespace dt::checks {

namespace {

using Found = std::optional<Violation>;

const QString kConsumer = QStringLiteral("0000000000");

// Every pattern is a literal of this file; each is compiled once per thread, not once for
// every field of every document.
bool matches(const char* pattern, const QString& value) {
  thread_local QHash<const char*, QRegularExpression> compiled;
  auto found = compiled.constFind(pattern);
  if (found == compiled.constEnd()) {
    found = compiled.insert(
        pattern, QRegularExpression(QRegularExpression::anchoredPattern(QLatin1String(pattern))));
  }
  return found->match(value).hasMatch();
}

Found breaks(const QString& element, const QString& value) { return Violation{element, value}; }

bool hasMainGroup(const MessageFields& f) {
  return f.kind() == MessageKind::Invoice || f.kind() == MessageKind::Allowance;
}

QString sellerPath(const MessageFields& f) {
  return hasMainGroup(f) ? QStringLiteral("Main/Seller/Identifier") : QStringLiteral("SellerId");
}

QString buyerPath(const MessageFields& f) {
  return hasMainGroup(f) ? QStringLiteral("Main/Buyer/Identifier") : QStringLiteral("BuyerId");
}

Found sellerId(const MessageFields& f) {
  const QString id = f.value(sellerPath(f));
  return taxIdValid(id) ? Found{} : breaks(sellerPath(f), id);
}

Found buyerId(const MessageFields& f) {
  const QString id = f.value(buyerPath(f));
  return id == kConsumer || taxIdValid(id) ? Found{} : breaks(buyerPath(f), id);
}

// The element of each message that carries an invoice number (the allowance's per line).
QString invoiceNumberPath(MessageKind kind) {
  switch (kind) {
    case MessageKind::Invoice:
      return QStringLiteral("Main/InvoiceNumber");
    case MessageKind::Cancellation:
      return QStringLiteral("CancelInvoiceNumber");
    case MessageKind::Void:
      return QStringLiteral("VoidInvoiceNumber");
    case MessageKind::Allowance:
      return QStringLiteral("Details/ProductItem/OriginalInvoiceNumber");
    case MessageKind::AllowanceCancellation:
      break;
  }
  return {};
}

Found invoiceNumber(const MessageFields& f) {
  const QString path = invoiceNumberPath(f.kind());
  if (path.isEmpty()) return {};
  for (const QString& number : f.values(path)) {
    if (!matches("[A-Z]{2}[0-9]{8}", number)) return breaks(path, number);
  }
  return {};
}

Found randomNumber(const MessageFields& f) {
  if (f.kind() != MessageKind::Invoice) return {};
  const QString number = f.value(QStringLiteral("Main/RandomNumber"));
  return matches("[0-9]{4}|AAAA", number) ? Found{}
                                          : breaks(QStringLiteral("Main/RandomNumber"), number);
}

bool printed(const MessageFields& f) {
  return f.value(QStringLiteral("Main/PrintMark")) == QLatin1String("Y");
}

bool donated(const MessageFields& f) {
  return f.value(QStringLiteral("Main/DonateMark")) == QLatin1String("1");
}

Found printedWithCarrier(const MessageFields& f) {
  const QString carrier = f.value(QStringLiteral("Main/CarrierType"));
  if (!printed(f) || carrier.isEmpty()) return {};
  return breaks(QStringLiteral("Main/CarrierType"), carrier);
}

Found printedAndDonated(const MessageFields& f) {
  if (!printed(f) || !donated(f)) return {};
  return breaks(QStringLiteral("Main/DonateMark"), f.value(QStringLiteral("Main/DonateMark")));
}

Found loveCode(const MessageFields& f) {
  if (!donated(f)) return {};
  const QString code = f.value(QStringLiteral("Main/NPOBAN"));
  return matches("[0-9]{3,7}", code) ? Found{} : breaks(QStringLiteral("Main/NPOBAN"), code);
}

Found businessDonated(const MessageFields& f) {
  if (!donated(f) || f.value(QStringLiteral("Main/Buyer/Identifier")) == kConsumer) return {};
  return breaks(QStringLiteral("Main/Buyer/Identifier"),
                f.value(QStringLiteral("Main/Buyer/Identifier")));
}

// The first carrier id of a carrier of `type` that does not match `pattern`.
Found carrierId(const MessageFields& f, const char* type, const char* pattern) {
  if (f.value(QStringLiteral("Main/CarrierType")) != QLatin1String(type)) return {};
  const QString id = f.value(QStringLiteral("Main/CarrierId1"));
  return matches(pattern, id) ? Found{} : breaks(QStringLiteral("Main/CarrierId1"), id);
}

Found mobileBarcode(const MessageFields& f) { return carrierId(f, "3J0002", "/[0-9A-Z.+\\-]{7}"); }

Found citizenCertificate(const MessageFields& f) {
  return carrierId(f, "CQ0001", "[A-Z]{2}[0-9]{14}");
}

// A date of `path` before the invoice date (YYYYMMDD texts compare as dates).
Found dateBefore(const MessageFields& f, MessageKind kind, const QString& path,
                 const QString& invoiceDatePath) {
  if (f.kind() != kind) return {};
  const QString date = f.value(path);
  for (const QString& invoiceDate : f.values(invoiceDatePath)) {
    if (date < invoiceDate) return breaks(path, date);
  }
  return {};
}

Found cancellationDate(const MessageFields& f) {
  return dateBefore(f, MessageKind::Cancellation, QStringLiteral("CancelDate"),
                    QStringLiteral("InvoiceDate"));
}

Found voidDate(const MessageFields& f) {
  return dateBefore(f, MessageKind::Void, QStringLiteral("VoidDate"),
                    QStringLiteral("InvoiceDate"));
}

Found allowanceDate(const MessageFields& f) {
  return dateBefore(f, MessageKind::Allowance, QStringLiteral("Main/AllowanceDate"),
                    QStringLiteral("Details/ProductItem/OriginalInvoiceDate"));
}

double number(const MessageFields& f, const QString& path) { return f.value(path).toDouble(); }

double sumOf(const MessageFields& f, const QString& path) {
  double sum = 0;
  for (const QString& v : f.values(path)) sum += v.toDouble();
  return sum;
}

// The invoice's total is the sales amounts of the three tax classes and the tax (the same
// in both versions); the allowance's totals are the sums of its lines' amounts and taxes,
// which carry decimals and may each be a unit off by rounding.
Found totalAmount(const MessageFields& f) {
  const QString total = QStringLiteral("Amount/TotalAmount");
  if (f.kind() == MessageKind::Invoice) {
    const double parts = number(f, QStringLiteral("Amount/SalesAmount")) +
                         number(f, QStringLiteral("Amount/FreeTaxSalesAmount")) +
                         number(f, QStringLiteral("Amount/ZeroTaxSalesAmount")) +
                         number(f, QStringLiteral("Amount/TaxAmount"));
    return std::abs(number(f, total) - parts) < 0.001 ? Found{} : breaks(total, f.value(total));
  }
  if (f.kind() != MessageKind::Allowance) return {};
  if (std::abs(number(f, total) - sumOf(f, QStringLiteral("Details/ProductItem/Amount"))) > 1) {
    return breaks(total, f.value(total));
  }
  const QString tax = QStringLiteral("Amount/TaxAmount");
  if (std::abs(number(f, tax) - sumOf(f, QStringLiteral("Details/ProductItem/Tax"))) > 1) {
    return breaks(tax, f.value(tax));
  }
  return {};
}

// Quantity x unit price against the line amount, within the rounding of an amount kept to
// whole units and of a price kept to four decimals. An allowance's unit price may include
// the tax its line states apart, so there the amount with the tax agrees as well.
Found lineAmounts(const MessageFields& f) {
  const QString item = QStringLiteral("Details/ProductItem/");
  const QStringList quantities = f.values(item + QStringLiteral("Quantity"));
  const QStringList prices = f.values(item + QStringLiteral("UnitPrice"));
  const QStringList amounts = f.values(item + QStringLiteral("Amount"));
  const QStringList taxes = f.values(item + QStringLiteral("Tax"));
  for (qsizetype i = 0; i < amounts.size() && i < quantities.size() && i < prices.size(); ++i) {
    const double quantity = quantities[i].toDouble();
    const double product = quantity * prices[i].toDouble();
    const double amount = amounts[i].toDouble();
    const double tolerance = 0.5 + std::abs(quantity) * 0.00005;
    const double withTax = amount + (i < taxes.size() ? taxes[i].toDouble() : 0);
    if (std::abs(product - amount) > tolerance && std::abs(product - withTax) > tolerance) {
      return breaks(item + QStringLiteral("Amount"), amounts[i]);
    }
  }
  return {};
}

}  // namespace

bool taxIdValid(const QString& id) {
  if (!matches("[0-9]{8}", id)) return false;
  static constexpr int kWeights[8] = {1, 2, 1, 2, 1, 2, 4, 1};
  int sum = 0;
  for (int i = 0; i < 8; ++i) {
    const int product = id[i].digitValue() * kWeights[i];
    sum += product / 10 + product % 10;
  }
  return sum % 5 == 0 || (id[6] == QLatin1Char('7') && (sum + 1) % 5 == 0);
}

const std::vector<FieldRule>& fieldRules() {
  using enum Certainty;
  static const std::vector<FieldRule> rules = {
      {"seller-id", Certain, "賣方統編檢查碼錯誤", sellerId},
      {"buyer-id", Certain, "買方統編檢查碼錯誤", buyerId},
      {"invoice-number", Certain, "發票號碼格式錯誤", invoiceNumber},
      {"random-number", Certain, "隨機碼格式錯誤", randomNumber},
      {"printed-carrier", Warning, "已列印發票不可有載具", printedWithCarrier},
      {"printed-donated", Warning, "已列印發票不可捐贈", printedAndDonated},
      {"love-code", Warning, "捐贈碼須為3至7位數字", loveCode},
      {"business-donated", Warning, "營業人發票不可捐贈", businessDonated},
      {"mobile-barcode", Warning, "手機條碼格式錯誤", mobileBarcode},
      {"citizen-certificate", Warning, "自然人憑證格式錯誤", citizenCertificate},
      {"cancel-date", Warning, "作廢日期早於發票日期", cancellationDate},
      {"void-date", Warning, "註銷日期早於發票日期", voidDate},
      {"allowance-date", Warning, "折讓日期早於發票日期", allowanceDate},
      {"total-amount", Warning, "總金額與各項金額不符", totalAmount},
      {"line-amount", Warning, "明細金額與數量乘單價不符", lineAmounts},
  };
  return rules;
}

std::vector<Finding> checkFieldRules(const MessageFields& fields) {
  std::vector<Finding> findings;
  for (const FieldRule& rule : fieldRules()) {
    if (const Found found = rule.check(fields)) {
      findings.push_back({QString::fromLatin1(rule.name), found->element, found->value,
                          QString::fromUtf8(rule.message), rule.certainty});
    }
  }
  return findings;
}

}  // namespace dt::checks
