#include "einvoice/InvoiceKey.h"

#include "einvoice/AesBlockCipher.h"
#include "einvoice/Base64.h"
#include "einvoice/MigValues.h"

namespace dt::einvoice {

namespace {

constexpr int kBlock = AesBlockCipher::kBlockSize;

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 16;
}

int keyBitsFor(qsizetype keyBytes) {
  if (keyBytes <= 16) return 128;
  if (keyBytes <= 24) return 192;
  return 256;
}

QByteArray trimmedBytes(const QByteArray& bytes) {
  qsizetype begin = 0;
  qsizetype end = bytes.size();
  while (begin < end && static_cast<unsigned char>(bytes[begin]) <= 32) ++begin;
  while (end > begin && static_cast<unsigned char>(bytes[end - 1]) <= 32) --end;
  return bytes.mid(begin, end - begin);
}

unsigned char* bytesOf(QByteArray& a) { return reinterpret_cast<unsigned char*>(a.data()); }

// CBC decryption in place; a short tail is XORed with the encrypted chaining value.
void cbcDecrypt(AesBlockCipher& aes, QByteArray& data, QByteArray chain) {
  unsigned char* p = bytesOf(data);
  const qsizetype whole = data.size() / kBlock * kBlock;
  unsigned char cipher[kBlock];
  for (qsizetype at = 0; at < whole; at += kBlock) {
    std::copy(p + at, p + at + kBlock, cipher);
    aes.decryptBlock(p + at, p + at);
    for (int i = 0; i < kBlock; ++i) p[at + i] ^= static_cast<unsigned char>(chain[i]);
    chain = QByteArray(reinterpret_cast<const char*>(cipher), kBlock);
  }
  if (whole == data.size()) return;
  unsigned char pad[kBlock];
  aes.encryptBlock(bytesOf(chain), pad);
  for (qsizetype at = whole; at < data.size(); ++at) p[at] ^= pad[at - whole];
}

// The vector as decryptInvoiceKey uses it: the decoded base64 text, cut or filled with zero bytes
// to one block.
QByteArray blockVector(const QByteArray& vector) {
  QByteArray iv = decodeBase64(vector).left(kBlock);
  iv.append(QByteArray(kBlock - iv.size(), '\0'));
  return iv;
}

}  // namespace

QByteArray hexToBytes(const QByteArray& hex) {
  QByteArray out((hex.size() + 1) / 2, '\0');
  int high = 0;
  for (qsizetype i = 0; i < hex.size(); ++i) {
    const int v = hexValue(hex[i]);
    if (i % 2 == 0) {
      high = v;
      out[i / 2] = static_cast<char>(v);  // stays so when this digit is the last one
    } else {
      out[i / 2] = static_cast<char>((high * 16 + v) % 256);
    }
  }
  return out;
}

QByteArray decodeBase64(const QByteArray& text) {
  const int size = Base64::decodedSize(text);
  QByteArray out(size, '\xFF');
  if (!Base64::decode(text, out.data(), size)) return {};
  return out;
}

QByteArray decryptInvoiceKey(const QByteArray& cipherText, const QByteArray& keyHex,
                             const QByteArray& vector) {
  const QByteArray key = hexToBytes(keyHex);
  const QByteArray iv = blockVector(vector);
  QByteArray data = Base64::decodeGroups(cipherText);
  if (data.isEmpty()) return data;
  AesBlockCipher aes(key, keyBitsFor(key.size()));
  cbcDecrypt(aes, data, iv);
  return data;
}

QString encryptInvoiceKey(const QString& plain, const InvoiceKeySettings& settings) {
  const QByteArray key = hexToBytes(settings.keyHex.toLatin1());
  QByteArray data = plain.toUtf8();
  const int fill = kBlock - static_cast<int>(data.size() % kBlock);
  data.append(QByteArray(fill, static_cast<char>(fill)));
  AesBlockCipher aes(key, keyBitsFor(key.size()));
  QByteArray chain = blockVector(settings.vector.toLatin1());
  unsigned char* p = bytesOf(data);
  for (qsizetype at = 0; at < data.size(); at += kBlock) {
    for (int i = 0; i < kBlock; ++i) p[at + i] ^= static_cast<unsigned char>(chain[i]);
    aes.encryptBlock(p + at, p + at);
    chain = data.mid(at, kBlock);
  }
  return QString::fromLatin1(data.toBase64());
}

bool invoiceKeyMatches(const QString& key, const QString& expected,
                       const InvoiceKeySettings& settings) {
  if (trimmedBytes(key.toUtf8()).isEmpty()) return false;
  const QByteArray plain =
      decryptInvoiceKey(key.toUtf8(), settings.keyHex.toLatin1(), settings.vector.toLatin1());
  return trimmedBytes(plain) == expected.toUtf8();
}

QString invoiceKeyText(const QString& invno, const QString& radm) {
  return trimValue(invno) + trimValue(radm);
}

}  // namespace dt::einvoice
