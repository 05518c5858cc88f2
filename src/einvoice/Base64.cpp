#include "einvoice/Base64.h"

namespace dt::einvoice {

namespace {

// Value of a base64 character, -1 outside the alphabet ("=" included).
int valueOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Decodes one group of four. `bytes` (1 to 3) says how many bytes the group gives; the
// characters that carry them must all lie in the alphabet. Returns false otherwise.
bool decodeGroup(const char* g, int bytes, char* out) {
  const int needed = bytes + 1;  // characters that carry `bytes` bytes
  int v[4] = {0, 0, 0, 0};
  for (int i = 0; i < needed; ++i) {
    v[i] = valueOf(g[i]);
    if (v[i] < 0) return false;
  }
  const unsigned bits =
      (unsigned(v[0]) << 18) | (unsigned(v[1]) << 12) | (unsigned(v[2]) << 6) | unsigned(v[3]);
  for (int i = 0; i < bytes; ++i) out[i] = static_cast<char>((bits >> (16 - 8 * i)) & 0xFF);
  return true;
}

// Bytes a group gives under the fill rules: one when the third character is "=", two when
// the fourth is, else three.
int bytesOfGroup(const char* g) {
  if (g[2] == '=') return 1;
  if (g[3] == '=') return 2;
  return 3;
}

}  // namespace

int Base64::decodedSize(QByteArrayView text) {
  const qsizetype length = text.size();
  if (length == 0 || length % 4 != 0) return 0;
  qsizetype size = length / 4 * 3;
  if (text[length - 2] == '=') {
    size -= 2;
  } else if (text[length - 1] == '=') {
    size -= 1;
  }
  return static_cast<int>(size);
}

bool Base64::decode(QByteArrayView text, char* buffer, int bufferSize) {
  const qsizetype length = text.size();
  if (length < 4 || length % 4 != 0) return false;
  int written = 0;
  for (qsizetype at = 0; at < length; at += 4) {
    const char* g = text.data() + at;
    const bool last = at + 4 == length;
    int bytes = last ? bytesOfGroup(g) : 3;
    // "=" is fill only at the very end: "x=y=" or a "=" inside the text is not base64.
    if (bytes == 1 && g[3] != '=') return false;
    if (written + bytes > bufferSize) return false;
    if (!decodeGroup(g, bytes, buffer + written)) return false;
    written += bytes;
  }
  return true;
}

QByteArray Base64::decodeGroups(QByteArrayView text) {
  QByteArray out;
  out.reserve(text.size() / 4 * 3);
  for (qsizetype at = 0; at + 4 <= text.size(); at += 4) {
    const char* g = text.data() + at;
    const int bytes = bytesOfGroup(g);
    if (bytes == 1 && g[3] != '=' && valueOf(g[3]) < 0) return {};
    char chunk[3];
    if (!decodeGroup(g, bytes, chunk)) return {};
    out.append(chunk, bytes);
  }
  return out;
}

}  // namespace dt::einvoice
