#pragma once

#include <QByteArray>
#include <memory>

namespace dt::einvoice {

// Single-block AES (ECB, no padding) from OpenSSL's libcrypto. The chaining of the invoice
// key is done by the caller, because the key format defines its own rule for a short tail.
class AesBlockCipher {
 public:
  static constexpr int kBlockSize = 16;

  // `keyBits` is 128, 192 or 256. `key` is cut or filled with zero bytes to that size.
  AesBlockCipher(const QByteArray& key, int keyBits);
  ~AesBlockCipher();
  AesBlockCipher(const AesBlockCipher&) = delete;
  AesBlockCipher& operator=(const AesBlockCipher&) = delete;

  // One block of kBlockSize bytes each way; `in` and `out` may be the same buffer.
  void decryptBlock(const unsigned char* in, unsigned char* out);
  void encryptBlock(const unsigned char* in, unsigned char* out);

 private:
  struct Contexts;
  std::unique_ptr<Contexts> m_contexts;
};

}  // namespace dt::einvoice
