#include "checks/FieldRules.h"

#include <gtest/gtest.h>

#include <QSet>
#include <initializer_list>
#include <utility>

namespace dt::checks {
namespace {

using Fields = std::initializer_list<std::pair<const char*, const char*>>;

// A valid consumer invoice, printed, with one line; each case changes or adds a few fields.
MessageFields invoice(const char* type, Fields changes) {
  MessageFields f(QString::fromLatin1(type));
  QList<QPair<QString, QString>> fields = {{"Main/InvoiceNumber", "AB12345678"},
                                           {"Main/InvoiceDate", "20170203"},
                                           {"Main/Seller/Identifier", "04595257"},
                                           {"Main/Buyer/Identifier", "0000000000"},
                                           {"Main/DonateMark", "0"},
                                           {"Main/PrintMark", "Y"},
                                           {"Main/RandomNumber", "1234"},
                                           {"Details/ProductItem/Quantity", "5"},
                                           {"Details/ProductItem/UnitPrice", "20"},
                                           {"Details/ProductItem/Amount", "100"},
                                           {"Amount/SalesAmount", "100"},
                                           {"Amount/FreeTaxSalesAmount", "0"},
                                           {"Amount/ZeroTaxSalesAmount", "0"},
                                           {"Amount/TaxAmount", "0"},
                                           {"Amount/TotalAmount", "100"}};
  for (const auto& [path, value] : changes) {
    bool replaced = false;
    for (auto& field : fields) {
      if (field.first == QLatin1String(path)) {
        field.second = QString::fromUtf8(value);
        replaced = true;
      }
    }
    if (!replaced) fields.append({QString::fromLatin1(path), QString::fromUtf8(value)});
  }
  for (const auto& field : fields) f.add(field.first, field.second);
  return f;
}

// The other messages: exactly the fields given.
MessageFields message(const char* type, Fields fields) {
  MessageFields f(QString::fromLatin1(type));
  for (const auto& [path, value] : fields)
    f.add(QString::fromLatin1(path), QString::fromUtf8(value));
  return f;
}

struct RuleCase {
  const char* rule;
  const char* label;
  MessageFields fields;
  bool broken;
};

std::vector<RuleCase> ruleCases() {
  return {
      {"seller-id", "checksum divisible by 5", invoice("C0401", {}), false},
      {"seller-id", "seventh digit 7, sum + 1",
       invoice("F0401", {{"Main/Seller/Identifier", "12345675"}}), false},
      {"seller-id", "checksum off by one",
       invoice("C0401", {{"Main/Seller/Identifier", "04595258"}}), true},
      {"seller-id", "cancellation's SellerId", message("F0501", {{"SellerId", "1234567"}}), true},
      {"buyer-id", "consumer", invoice("C0401", {}), false},
      {"buyer-id", "business buyer", invoice("F0401", {{"Main/Buyer/Identifier", "24549210"}}),
       false},
      {"buyer-id", "business buyer failing",
       invoice("C0401", {{"Main/Buyer/Identifier", "24549211"}}), true},
      {"buyer-id", "void's BuyerId", message("C0701", {{"BuyerId", "87654321"}}), true},
      {"invoice-number", "two letters, eight digits", invoice("C0401", {}), false},
      {"invoice-number", "nine digits", invoice("F0401", {{"Main/InvoiceNumber", "AB123456789"}}),
       true},
      {"invoice-number", "small letters", message("C0501", {{"CancelInvoiceNumber", "ab12345678"}}),
       true},
      {"invoice-number", "allowance's second line",
       message("G0401", {{"Details/ProductItem/OriginalInvoiceNumber", "AB12345678"},
                         {"Details/ProductItem/OriginalInvoiceNumber", "AB1234567"}}),
       true},
      {"random-number", "AAAA", invoice("F0401", {{"Main/RandomNumber", "AAAA"}}), false},
      {"random-number", "three digits", invoice("C0401", {{"Main/RandomNumber", "123"}}), true},
      {"printed-carrier", "not printed, carrier",
       invoice("C0401", {{"Main/PrintMark", "N"}, {"Main/CarrierType", "3J0002"}}), false},
      {"printed-carrier", "printed, carrier", invoice("F0401", {{"Main/CarrierType", "3J0002"}}),
       true},
      {"printed-donated", "donated, not printed",
       invoice("C0401", {{"Main/PrintMark", "N"}, {"Main/DonateMark", "1"}}), false},
      {"printed-donated", "printed and donated", invoice("C0401", {{"Main/DonateMark", "1"}}),
       true},
      {"love-code", "seven digits",
       invoice("F0401", {{"Main/DonateMark", "1"}, {"Main/NPOBAN", "1234567"}}), false},
      {"love-code", "two digits",
       invoice("C0401", {{"Main/DonateMark", "1"}, {"Main/NPOBAN", "12"}}), true},
      {"business-donated", "consumer donates",
       invoice("C0401",
               {{"Main/PrintMark", "N"}, {"Main/DonateMark", "1"}, {"Main/NPOBAN", "919"}}),
       false},
      {"business-donated", "business buyer donates",
       invoice("F0401", {{"Main/Buyer/Identifier", "24549210"}, {"Main/DonateMark", "1"}}), true},
      {"mobile-barcode", "slash and seven",
       invoice("C0401", {{"Main/CarrierType", "3J0002"}, {"Main/CarrierId1", "/AB+.-09"}}), false},
      {"mobile-barcode", "small letters",
       invoice("F0401", {{"Main/CarrierType", "3J0002"}, {"Main/CarrierId1", "/abc1234"}}), true},
      {"citizen-certificate", "two letters, fourteen digits",
       invoice("F0401", {{"Main/CarrierType", "CQ0001"}, {"Main/CarrierId1", "AB12345678901234"}}),
       false},
      {"citizen-certificate", "thirteen digits",
       invoice("C0401", {{"Main/CarrierType", "CQ0001"}, {"Main/CarrierId1", "AB1234567890123"}}),
       true},
      {"cancel-date", "same day",
       message("C0501", {{"InvoiceDate", "20170203"}, {"CancelDate", "20170203"}}), false},
      {"cancel-date", "the day before",
       message("F0501", {{"InvoiceDate", "20170203"}, {"CancelDate", "20170202"}}), true},
      {"void-date", "a year later",
       message("F0701", {{"InvoiceDate", "20171231"}, {"VoidDate", "20180101"}}), false},
      {"void-date", "before",
       message("C0701", {{"InvoiceDate", "20170203"}, {"VoidDate", "20170131"}}), true},
      {"allowance-date", "after both invoices",
       message("D0401", {{"Main/AllowanceDate", "20170210"},
                         {"Details/ProductItem/OriginalInvoiceDate", "20170203"},
                         {"Details/ProductItem/OriginalInvoiceDate", "20170210"}}),
       false},
      {"allowance-date", "before the second invoice",
       message("G0401", {{"Main/AllowanceDate", "20170205"},
                         {"Details/ProductItem/OriginalInvoiceDate", "20170203"},
                         {"Details/ProductItem/OriginalInvoiceDate", "20170206"}}),
       true},
      {"total-amount", "business: sales and tax",
       invoice("F0401", {{"Amount/SalesAmount", "95"}, {"Amount/TaxAmount", "5"}}), false},
      {"total-amount", "tax-free part left out",
       invoice("C0401", {{"Amount/FreeTaxSalesAmount", "30"}}), true},
      {"total-amount", "allowance lines",
       message("D0401", {{"Details/ProductItem/Amount", "100"},
                         {"Details/ProductItem/Tax", "4.76"},
                         {"Details/ProductItem/Amount", "30"},
                         {"Details/ProductItem/Tax", "0"},
                         {"Amount/TaxAmount", "5"},
                         {"Amount/TotalAmount", "130"}}),
       false},
      {"total-amount", "allowance total off",
       message("G0401", {{"Details/ProductItem/Amount", "100"},
                         {"Details/ProductItem/Tax", "5"},
                         {"Amount/TaxAmount", "5"},
                         {"Amount/TotalAmount", "105"}}),
       true},
      {"line-amount", "price to four decimals",
       invoice("C0401", {{"Details/ProductItem/Quantity", "3"},
                         {"Details/ProductItem/UnitPrice", "33.3333"},
                         {"Details/ProductItem/Amount", "100"}}),
       false},
      {"line-amount", "allowance price with tax",
       message("G0401", {{"Details/ProductItem/Quantity", "5"},
                         {"Details/ProductItem/UnitPrice", "21"},
                         {"Details/ProductItem/Amount", "100"},
                         {"Details/ProductItem/Tax", "5"}}),
       false},
      {"line-amount", "a unit off", invoice("F0401", {{"Details/ProductItem/Amount", "99"}}), true},
  };
}

bool breaksRule(const MessageFields& fields, const QString& rule) {
  for (const Finding& f : checkFieldRules(fields)) {
    if (f.rule == rule) return true;
  }
  return false;
}

TEST(FieldRules, EachRuleKeepsItsPassingCaseAndCatchesItsFailingOne) {
  for (const RuleCase& c : ruleCases()) {
    SCOPED_TRACE(std::string(c.rule) + ": " + c.label);
    EXPECT_EQ(breaksRule(c.fields, QLatin1String(c.rule)), c.broken);
  }
}

TEST(FieldRules, EveryRuleHasAPassingAndAFailingCase) {
  QSet<QString> passing;
  QSet<QString> failing;
  for (const RuleCase& c : ruleCases())
    (c.broken ? failing : passing).insert(QLatin1String(c.rule));
  for (const FieldRule& rule : fieldRules()) {
    EXPECT_TRUE(passing.contains(QLatin1String(rule.name))) << rule.name;
    EXPECT_TRUE(failing.contains(QLatin1String(rule.name))) << rule.name;
  }
}

// The valid invoice breaks nothing at all; a broken value is reported with its element, its
// value and the rule's certainty.
TEST(FieldRules, AFindingNamesItsElementValueAndCertainty) {
  EXPECT_TRUE(checkFieldRules(invoice("C0401", {})).empty());
  const auto findings = checkFieldRules(invoice("F0401", {{"Main/RandomNumber", "12"},
                                                          {"Main/CarrierType", "3J0002"},
                                                          {"Main/CarrierId1", "/ABC1234"}}));
  ASSERT_EQ(findings.size(), 2u);
  EXPECT_EQ(findings[0].rule, QStringLiteral("random-number"));
  EXPECT_EQ(findings[0].element, QStringLiteral("Main/RandomNumber"));
  EXPECT_EQ(findings[0].value, QStringLiteral("12"));
  EXPECT_EQ(findings[0].certainty, Certainty::Certain);
  EXPECT_EQ(findings[1].rule, QStringLiteral("printed-carrier"));
  EXPECT_EQ(findings[1].certainty, Certainty::Warning);
}

TEST(FieldRules, TaxIdChecksum) {
  const std::pair<const char*, bool> cases[] = {
      {"04595257", true},   {"24549210", true},  {"12345675", true},  {"10458574", true},
      {"10458575", true},   {"12345678", false}, {"87654321", false}, {"1234567", false},
      {"123456789", false}, {"1234567A", false}, {"", false},
  };
  for (const auto& [id, valid] : cases) EXPECT_EQ(taxIdValid(QLatin1String(id)), valid) << id;
}

}  // namespace
}  // namespace dt::checks
