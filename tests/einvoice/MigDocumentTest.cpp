#include "einvoice/MigDocument.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace dt::einvoice {
namespace {

TEST(MigDocument, LayoutOfGroupsTextAndEmptyElements) {
  MigDocument doc(MessageType::D0401, MigVersion::V31);
  const auto main = doc.addGroup(doc.root(), QStringLiteral("Main"));
  doc.addElement(main, QStringLiteral("AllowanceNumber"), QStringLiteral("SB1234"));
  const auto seller = doc.addGroup(main, QStringLiteral("Seller"));
  doc.addElement(seller, QStringLiteral("Name"), QStringLiteral("台北門市"));
  doc.addElement(main, QStringLiteral("Remark"), QString());
  doc.addElement(doc.root(), QStringLiteral("Tail"), QStringLiteral("x"));

  const QByteArray expected =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
      "<Allowance xmlns=\"urn:GEINV:eInvoiceMessage:D0401:3.1\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xsi:schemaLocation=\"urn:GEINV:eInvoiceMessage:D0401:3.1 D0401.xsd\">\r\n"
      "  <Main>\r\n"
      "    <AllowanceNumber>SB1234</AllowanceNumber>\r\n"
      "    <Seller>\r\n"
      "      <Name>\xE5\x8F\xB0\xE5\x8C\x97\xE9\x96\x80\xE5\xB8\x82</Name>\r\n"
      "    </Seller>\r\n"
      "    <Remark></Remark>\r\n"
      "  </Main>\r\n"
      "  <Tail>x</Tail>\r\n"
      "</Allowance>\r\n";
  EXPECT_EQ(doc.toBytes(), expected);
}

TEST(MigDocument, Version41NamespaceOnTheRoot) {
  MigDocument doc(MessageType::D0501, MigVersion::V41);
  doc.addElement(doc.root(), QStringLiteral("AllowanceType"), QStringLiteral("2"));
  const QByteArray expected =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
      "<CancelAllowance xmlns=\"urn:GEINV:eInvoiceMessage:G0501:4.1\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xsi:schemaLocation=\"urn:GEINV:eInvoiceMessage:G0501:4.1 G0501.xsd\">\r\n"
      "  <AllowanceType>2</AllowanceType>\r\n"
      "</CancelAllowance>\r\n";
  EXPECT_EQ(doc.toBytes(), expected);
}

TEST(MigDocument, TextIsEscapedAndCharactersXmlForbidsAreDropped) {
  MigDocument doc(MessageType::C0501, MigVersion::V31);
  QString text = QStringLiteral("A&B <C> \"q\" 'a'");
  text += QChar(0x01);
  text += QChar(0xFFFF);
  text += QChar(0xD800);  // lone high surrogate
  text += QStringLiteral("\tZ");
  doc.addElement(doc.root(), QStringLiteral("Remark"), text);
  const QByteArray bytes = doc.toBytes();
  EXPECT_TRUE(bytes.contains("  <Remark>A&amp;B &lt;C&gt; \"q\" 'a'\tZ</Remark>\r\n"))
      << bytes.data();
}

TEST(MigDocument, ParentMustBelongToTheDocument) {
  MigDocument doc(MessageType::C0401, MigVersion::V31);
  EXPECT_THROW(doc.addElement(MigDocument::Node{7}, QStringLiteral("X"), QString()),
               std::out_of_range);
  EXPECT_THROW(doc.addGroup(MigDocument::Node{-1}, QStringLiteral("X")), std::out_of_range);
}

}  // namespace
}  // namespace dt::einvoice
