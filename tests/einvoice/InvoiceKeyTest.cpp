#include "einvoice/Base64.h"
#include "einvoice/InvoiceKey.h"

#include <gtest/gtest.h>

namespace dt::einvoice {
namespace {

// Cipher texts made with the openssl command line, independently of our code:
//   K=7E21A9C05B3F86D4E09A1C7735B2F46E
//   IV=$(echo -n 'Qm3vRw9ZpL2sKd7uNc4hYg==' | base64 -d | xxd -p)   #
//   426def470f59a4bdac29deee35ce2162
// PKCS#7 fill (bytes of value 1 to 16):
//   printf 'AB123456781234' | openssl enc -aes-128-cbc -K $K -iv $IV -base64 -A
const QString kPkcs7 = QStringLiteral("ous/T6n7WiGiTOOgayILRQ==");
// NUL fill:   printf 'AB123456781234\0\0' | openssl enc -aes-128-cbc -K $K -iv $IV -nopad ...
const QString kNulFill = QStringLiteral("pwlkQ+hPpGpT7athKlEfBA==");
// Blank fill: printf 'AB123456781234  ' | openssl enc -aes-128-cbc -K $K -iv $IV -nopad ...
const QString kBlankFill = QStringLiteral("gz8KUP6UsfFeKNTVQYjOtQ==");
// Fill in front: printf '\0\0AB123456781234' | openssl enc -aes-128-cbc -K $K -iv $IV -nopad
const QString kLeadingFill = QStringLiteral("+esfoaojjn0JI9bXQHrR/Q==");
// Random number and invoice number swapped: printf '1234AB12345678' | openssl enc ...
const QString kSwapped = QStringLiteral("WdYkftYGPW1O0jYI8BVnrw==");
// Lower-case letters: printf 'ab123456781234' | openssl enc -aes-128-cbc ...
const QString kLowerCase = QStringLiteral("U8ra4bJWTJyBMH6I42V/7w==");
// Another key: printf 'AB123456781234' | openssl enc -aes-128-cbc
//   -K 00112233445566778899AABBCCDDEEFF -iv $IV -base64 -A
const QString kOtherKey = QStringLiteral("wgHSalpOG5RQ06ZNWk08dQ==");
// A whole block of fill after 16 bytes of text:
//   printf 'ZX987654329876AB' | openssl enc -aes-128-cbc -K $K -iv $IV -base64 -A
const QString kTwoBlocks = QStringLiteral("b7NdIfvdd+ZJ8r+I4WFXgs4ig5cgr/Xsbi5N9/fdr8k=");
// Three blocks: printf 'AB12345678123456789012345678901234' | openssl enc -aes-128-cbc ...
const QString kThreeBlocks =
    QStringLiteral("YXjAklRBZKi6h1BSTX1vF8mBBpvP/1TsMLByHXnRCRj6mZBUicAwc5Wm/OT9cj2u");
// No whole block: the 14 bytes are XORed with AES(IV), which is what OFB does first:
//   printf 'AB123456781234' | openssl enc -aes-128-ofb -K $K -iv $IV -base64 -A
const QString kShortOnly = QStringLiteral("8RvOj/v9S13tNzdQDiA=");
// A block and a tail of three fill bytes: the tail is XORed with AES(first cipher block):
//   C1=$(printf 'AB123456781234  ' | openssl enc -aes-128-cbc -K $K -iv $IV -nopad | xxd -p)
//   T=$(printf '\5\5\5' | openssl enc -aes-128-ofb -K $K -iv $C1 | xxd -p)
//   echo -n "$C1$T" | xxd -r -p | base64 -w0
const QString kBlockAndTail = QStringLiteral("gz8KUP6UsfFeKNTVQYjOtWXOig==");
// AES-192 and AES-256 (48 and 64 hexadecimal digits):
//   printf 'AB123456781234' | openssl enc -aes-192-cbc -K $K24 -iv $IV -base64 -A
//   printf 'AB123456781234' | openssl enc -aes-256-cbc -K $K32 -iv $IV -base64 -A
const QString kKey24 = QStringLiteral("7E21A9C05B3F86D4E09A1C7735B2F46E0123456789ABCDEF");
const QString kKey32 =
    QStringLiteral("7E21A9C05B3F86D4E09A1C7735B2F46E0123456789ABCDEFFEDCBA9876543210");
const QString kAes192 = QStringLiteral("LdTpsT/wNcS72U5nIHXXzg==");
const QString kAes256 = QStringLiteral("0GKQvSkbxtkLNkgUkOGk3g==");
// A 20-byte key selects AES-192 and is filled with zero bytes, as openssl does with -K:
//   printf 'AB123456781234' | openssl enc -aes-192-cbc
//   -K 7E21A9C05B3F86D4E09A1C7735B2F46E01234567 -iv $IV -base64 -A
const QString kKey20 = QStringLiteral("7E21A9C05B3F86D4E09A1C7735B2F46E01234567");
const QString kAes192Short = QStringLiteral("s9vuVZzoTX1i2nX9n5eZvg==");

const QString kText = QStringLiteral("AB123456781234");

TEST(InvoiceKey, KeysWithEveryKindOfFillPass) {
  struct Case {
    QString key, text;
  };
  const Case cases[] = {
      {kPkcs7, kText},
      {kNulFill, kText},
      {kBlankFill, kText},
      {kLeadingFill, kText},
      {kTwoBlocks, QStringLiteral("ZX987654329876AB")},
      {kThreeBlocks, QStringLiteral("AB12345678123456789012345678901234")},
      {kShortOnly, kText},
      {kBlockAndTail, kText},
  };
  for (const Case& c : cases) EXPECT_TRUE(invoiceKeyMatches(c.key, c.text)) << c.key.toStdString();
}

TEST(InvoiceKey, WrongTextOrWrongKeyFails) {
  EXPECT_FALSE(invoiceKeyMatches(kSwapped, kText));
  EXPECT_TRUE(invoiceKeyMatches(kSwapped, QStringLiteral("1234AB12345678")));
  EXPECT_FALSE(invoiceKeyMatches(kLowerCase, kText));
  EXPECT_FALSE(invoiceKeyMatches(kOtherKey, kText));
  EXPECT_FALSE(invoiceKeyMatches(kPkcs7, QStringLiteral("AB12345678123")));
  EXPECT_FALSE(invoiceKeyMatches(kPkcs7, QStringLiteral("AB123456781235")));
  // The other constants come from the settings.
  InvoiceKeySettings other;
  other.keyHex = QStringLiteral("00112233445566778899AABBCCDDEEFF");
  EXPECT_TRUE(invoiceKeyMatches(kOtherKey, kText, other));
  EXPECT_FALSE(invoiceKeyMatches(kPkcs7, kText, other));
}

// Every export's record is tested against its invoice number and random number, each with
// the blanks and control characters around it removed, in that order.
TEST(InvoiceKey, KeyTextIsInvoiceThenRandomNumberTrimmed) {
  EXPECT_EQ(invoiceKeyText(QStringLiteral("AB12345678"), QStringLiteral("1234")), kText);
  EXPECT_EQ(invoiceKeyText(QStringLiteral(" AB12345678  "), QStringLiteral("\t1234\r\n")), kText);
  EXPECT_EQ(invoiceKeyText(QString(), QStringLiteral("1234 ")), QStringLiteral("1234"));
}

TEST(InvoiceKey, KeySizeFollowsTheKeyLength) {
  InvoiceKeySettings s;
  s.keyHex = kKey24;
  EXPECT_TRUE(invoiceKeyMatches(kAes192, kText, s));
  s.keyHex = kKey32;
  EXPECT_TRUE(invoiceKeyMatches(kAes256, kText, s));
  s.keyHex = kKey20;
  EXPECT_TRUE(invoiceKeyMatches(kAes192Short, kText, s));
  EXPECT_FALSE(invoiceKeyMatches(kAes192, kText));
}

TEST(InvoiceKey, BadKeysFailWithoutError) {
  const QString bad[] = {
      QString(),
      QStringLiteral("   \t "),
      QStringLiteral("!!!!!!!!"),
      QStringLiteral("ous/T6n7WiGi*OOgayILRQ=="),  // a character outside the alphabet
      QStringLiteral("ous/T6n7 WiGiTOOgayILRQ=="),
      QStringLiteral("ous"),                     // fewer than four characters
      QStringLiteral("ous/T6n7WiGiTOOgayILRQ"),  // 15 bytes: a different plaintext
      QStringLiteral("=ous/T6n7WiGiTOOgayILRQ="),
      QStringLiteral("中文金鑰中文金鑰"),
  };
  for (const QString& key : bad) EXPECT_FALSE(invoiceKeyMatches(key, kText)) << key.toStdString();
  InvoiceKeySettings broken;
  broken.keyHex = QStringLiteral("not hex at all");
  broken.vector = QStringLiteral("@@@");
  EXPECT_FALSE(invoiceKeyMatches(kPkcs7, kText, broken));
}

// The demo store makes its invoice keys with encryptInvoiceKey; it must give what openssl gives
// with its standard fill, under every key size the settings allow.
TEST(InvoiceKey, EncryptMatchesOpensslWithCountFill) {
  struct Case {
    QString plain, keyHex, expected;
  };
  const QString k16 = QString::fromLatin1(kDefaultInvoiceKeyHex);
  const Case cases[] = {
      {kText, k16, kPkcs7},
      {QStringLiteral("ZX987654329876AB"), k16, kTwoBlocks},  // aligned: a whole fill block
      {QStringLiteral("AB12345678123456789012345678901234"), k16, kThreeBlocks},
      {kText, kKey24, kAes192},
      {kText, kKey32, kAes256},
      {kText, kKey20, kAes192Short},
  };
  for (const Case& c : cases) {
    InvoiceKeySettings s;
    s.keyHex = c.keyHex;
    EXPECT_EQ(encryptInvoiceKey(c.plain, s), c.expected) << c.plain.toStdString();
    EXPECT_TRUE(invoiceKeyMatches(encryptInvoiceKey(c.plain, s), c.plain, s));
  }
  InvoiceKeySettings otherVector;
  otherVector.vector = QStringLiteral("AAAAAAAAAAAAAAAAAAAAAA==");
  EXPECT_NE(encryptInvoiceKey(kText, otherVector), kPkcs7);
  EXPECT_FALSE(invoiceKeyMatches(encryptInvoiceKey(kText, otherVector), kText));
  EXPECT_TRUE(invoiceKeyMatches(encryptInvoiceKey(kText, otherVector), kText, otherVector));
}

TEST(InvoiceKey, CharactersAfterTheLastWholeGroupAreIgnored) {
  EXPECT_TRUE(invoiceKeyMatches(kPkcs7 + QStringLiteral("A"), kText));
  EXPECT_TRUE(invoiceKeyMatches(kPkcs7 + QStringLiteral("x!"), kText));
  EXPECT_TRUE(invoiceKeyMatches(kPkcs7 + QStringLiteral("==="), kText));
}

TEST(InvoiceKey, DecryptKeepsEveryByte) {
  const QByteArray plain = decryptInvoiceKey(kPkcs7.toLatin1(), kDefaultInvoiceKeyHex);
  EXPECT_EQ(plain, QByteArray("AB123456781234\x02\x02", 16));
  const QByteArray tail = decryptInvoiceKey(kBlockAndTail.toLatin1(), kDefaultInvoiceKeyHex);
  EXPECT_EQ(tail, QByteArray("AB123456781234  \x05\x05\x05", 19));
  EXPECT_EQ(decryptInvoiceKey(QByteArray("ab"), kDefaultInvoiceKeyHex), QByteArray());
}

TEST(InvoiceKey, HexTextToBytes) {
  struct Case {
    QByteArray in, out;
  };
  const Case cases[] = {
      {"0A1", QByteArray("\x0A\x01", 2)},
      {"0a", QByteArray("\x10", 1)},  // a lower-case digit counts 16
      {"", QByteArray()},
      {"FF00", QByteArray("\xFF\x00", 2)},
      {"GG", QByteArray("\x10", 1)},  // (16 * 16 + 16) mod 256
      {"7E21", QByteArray("\x7E\x21", 2)},
      {"F", QByteArray("\x0F", 1)},
      {"FZ", QByteArray("\x00", 1)},  // (15 * 16 + 16) mod 256
  };
  for (const Case& c : cases) EXPECT_EQ(hexToBytes(c.in), c.out) << c.in.constData();
  EXPECT_EQ(hexToBytes(kDefaultInvoiceKeyHex).toHex().toUpper(), QByteArray(kDefaultInvoiceKeyHex));
}

TEST(InvoiceKey, StrictBase64Decoding) {
  struct Case {
    QByteArray in, out;
  };
  const Case cases[] = {
      {kDefaultInvoiceKeyVector, QByteArray::fromHex("426def470f59a4bdac29deee35ce2162")},
      {"QUJD", "ABC"},
      {"QUI=", "AB"},
      {"QQ==", "A"},
      {"QUJDRA==", "ABCD"},
      {"", ""},
      {"QUJDR", ""},     // five characters
      {"QUJ", ""},       // fewer than four
      {"QU*D", ""},      // outside the alphabet
      {"QQ=A", ""},      // "=" that is not the final fill
      {"QQ==QUJD", ""},  // fill in the middle
      {"====", ""},
      {"QUJD\n", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decodeBase64(c.in), c.out) << c.in.constData();
  }
}

TEST(InvoiceKey, Base64DecodedSize) {
  EXPECT_EQ(Base64::decodedSize(""), 0);
  EXPECT_EQ(Base64::decodedSize("QUJDR"), 0);
  EXPECT_EQ(Base64::decodedSize("QUJD"), 3);
  EXPECT_EQ(Base64::decodedSize("QUI="), 2);
  EXPECT_EQ(Base64::decodedSize("QQ=="), 1);
  EXPECT_EQ(Base64::decodedSize(kDefaultInvoiceKeyVector), 16);
  char small[2];
  EXPECT_FALSE(Base64::decode("QUJD", small, 2));
}

TEST(InvoiceKey, LenientGroupsForTheCipherText) {
  EXPECT_EQ(Base64::decodeGroups("QUJDRA==xy"), QByteArray("ABCD"));
  EXPECT_EQ(Base64::decodeGroups("QUI=QUJD"), QByteArray("ABABC"));
  EXPECT_EQ(Base64::decodeGroups("QQ=AQUJD"), QByteArray("AABC"));
  EXPECT_EQ(Base64::decodeGroups("QUJ"), QByteArray());
  EXPECT_EQ(Base64::decodeGroups("QUJD*UJD"), QByteArray());
}

}  // namespace
}  // namespace dt::einvoice
