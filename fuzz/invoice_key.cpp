// The base64 decoder and the invoice key check on arbitrary bytes. The decoder must agree
// with Qt's strict decoding wherever it accepts a text and never write past its buffer; the
// key check must never fail for bad input, and a key made for a text must match that text.

#include "einvoice/Base64.h"
#include "einvoice/InvoiceKey.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace dt::einvoice;

namespace {

[[noreturn]] void fail(const char* what, const QByteArray& input) {
  std::fprintf(stderr, "%s for \"%s\"\n", what, input.toPercentEncoding().constData());
  std::abort();
}

void checkBase64(const QByteArray& text) {
  const int size = Base64::decodedSize(text);
  if (size < 0 || size > text.size()) fail("decodedSize out of range", text);
  // Exactly as large as needed, so that AddressSanitizer sees a write past the end.
  std::vector<char> buffer(static_cast<size_t>(size));
  const bool decoded = Base64::decode(text, buffer.data(), size);
  if (size > 0) {
    std::vector<char> small(static_cast<size_t>(size - 1));
    if (Base64::decode(text, small.data(), size - 1)) fail("decoded into a buffer too small", text);
  }
  Base64::decodeGroups(text);
  const QByteArray ours = decodeBase64(text);
  if (!decoded) {
    if (!ours.isEmpty()) fail("decodeBase64 gives bytes for a text decode refuses", text);
    return;
  }
  const QByteArray mine(buffer.data(), size);
  if (ours != mine) fail("decodeBase64 differs from decode", text);
  const auto qt = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
  if (!qt) fail("Qt refuses a text the decoder accepts", text);
  if (*qt != mine) fail("the decoder and Qt give different bytes", text);
}

void checkInvoiceKey(FuzzedDataProvider& input) {
  const QByteArray keyHex = QByteArray::fromStdString(input.ConsumeRandomLengthString(70));
  const QByteArray vector = QByteArray::fromStdString(input.ConsumeRandomLengthString(30));
  const QString expected = QString::fromStdString(input.ConsumeRandomLengthString(40));
  const QByteArray key = QByteArray::fromStdString(input.ConsumeRemainingBytesAsString());
  InvoiceKeySettings settings;
  settings.keyHex = QString::fromLatin1(keyHex);
  settings.vector = QString::fromLatin1(vector);
  hexToBytes(keyHex);
  decryptInvoiceKey(key, keyHex, vector);
  invoiceKeyMatches(QString::fromUtf8(key), expected, settings);
  // The point-of-sale software's key for a text matches it, under any constants, unless the
  // text itself begins or ends with a fill byte (code 32 or below).
  if (expected.isEmpty() || expected.front().unicode() <= 32 || expected.back().unicode() <= 32) {
    return;
  }
  if (!invoiceKeyMatches(encryptInvoiceKey(expected, settings), expected, settings)) {
    fail("a key made for the text does not match it", expected.toUtf8());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  checkBase64(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  FuzzedDataProvider input(data, size);
  checkInvoiceKey(input);
  return 0;
}
