/*
 * Checks makeInvoiceKey against AES-128-CBC from the openssl command line, and checks how its fill
 * modes size the ciphertext and that its key argument matters. Each comparison fills a 14-byte
 * text to one block by hand and has openssl encrypt it without padding. It then expects
 * makeInvoiceKey, given the unfilled text and the fill mode, to return the same bytes in base64.
 */
#include "fixtures/InvoiceKey.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <QStandardPaths>

namespace dt::fixtures {
namespace {

// The fixture's keys must be what the point-of-sale software stores, checked against an
// independent AES: the openssl command line on the same filled plaintext.
QByteArray opensslEncrypt(const QByteArray& data, const QString& keyHex, const QString& ivB64) {
  // openssl's -iv option takes hex, so the base64 IV is decoded and written out again as
  // upper-case hex.
  const QString ivHex =
      QString::fromLatin1(QByteArray::fromBase64(ivB64.toLatin1()).toHex()).toUpper();
  QProcess p;
  // -nopad stops openssl adding its own padding block, because the caller passes text already
  // filled to a whole block.
  p.start(QStringLiteral("openssl"),
          {QStringLiteral("enc"), QStringLiteral("-aes-128-cbc"), QStringLiteral("-nopad"),
           QStringLiteral("-K"), keyHex, QStringLiteral("-iv"), ivHex});
  // If openssl cannot start, the result is empty, and the caller's size check of 16 fails rather
  // than comparing keys.
  if (!p.waitForStarted()) return {};
  p.write(data);
  p.closeWriteChannel();
  p.waitForFinished();
  return p.readAllStandardOutput();
}

TEST(InvoiceKeyFixture, MatchesOpensslForEveryFill) {
  if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty()) {
    GTEST_SKIP() << "openssl command not installed";
  }
  const QByteArray plain = "AB123456781234";  // 14 bytes: two bytes of fill
  struct Case {
    KeyFill fill;
    QByteArray filled;
  };
  // Count fills with bytes equal to the fill length (two bytes of 0x02), Nul with zero bytes,
  // Blank with spaces.
  for (const Case& c :
       {Case{KeyFill::Count, plain + QByteArray(2, '\x02')},
        Case{KeyFill::Nul, plain + QByteArray(2, '\0')}, Case{KeyFill::Blank, plain + "  "}}) {
    const QByteArray expected = opensslEncrypt(c.filled, kInvoiceKeyHex, kInvoiceIvBase64);
    // 14 bytes plus 2 of fill make exactly one 16-byte block, so the unpadded ciphertext must be
    // 16 bytes.
    ASSERT_EQ(expected.size(), 16);
    EXPECT_EQ(makeInvoiceKey(QString::fromLatin1(plain), c.fill),
              QString::fromLatin1(expected.toBase64()));
  }
}

TEST(InvoiceKeyFixture, CountFillAddsAWholeBlockToAlignedText) {
  const QString sixteen = QStringLiteral("AB12345678123456");
  // Text that is already 16 bytes still gains a whole block under Count, giving 32 ciphertext
  // bytes, while Nul adds nothing and stays at 16.
  EXPECT_EQ(QByteArray::fromBase64(makeInvoiceKey(sixteen).toLatin1()).size(), 32);
  EXPECT_EQ(QByteArray::fromBase64(makeInvoiceKey(sixteen, KeyFill::Nul).toLatin1()).size(), 16);
}

TEST(InvoiceKeyFixture, OtherKeyGivesOtherCiphertext) {
  const QString plain = QStringLiteral("AB123456781234");
  // The third argument replaces the fixture's key hex, so the same text and fill must encrypt
  // differently.
  EXPECT_NE(
      makeInvoiceKey(plain),
      makeInvoiceKey(plain, KeyFill::Count, QStringLiteral("00112233445566778899AABBCCDDEEFF")));
}

}  // namespace
}  // namespace dt::fixtures
