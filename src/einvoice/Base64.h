#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace dt::einvoice {

// The program's base64 decoder for invoice keys and the key vector. It is strict where the
// invoice-key rules need it to be: whole groups of four, the standard alphabet, "=" only
// as the final fill.
class Base64 {
 public:
  // Decoded size of `text`: 0 when its length is 0 or not a multiple of 4; otherwise
  // length / 4 * 3, less 2 when the second-to-last character is "=", else less 1 when the
  // last one is.
  static int decodedSize(QByteArrayView text);

  // Decodes `text` into `buffer` (decodedSize(text) bytes). Fails, leaving the buffer
  // partly written, when the length is below 4 or not a multiple of 4, when a character
  // lies outside the alphabet (a final "=" fill apart), or when the buffer is too small.
  static bool decode(QByteArrayView text, char* buffer, int bufferSize);

  // The reading used for the cipher text of an invoice key: groups of four from the start,
  // three bytes each, two when the fourth character is "=", one when the third is; the one
  // to three characters after the last whole group are ignored. A character outside the
  // alphabet (or "=" where no fill may stand) makes the whole result empty, so such a key
  // can never pass.
  static QByteArray decodeGroups(QByteArrayView text);
};

}  // namespace dt::einvoice
