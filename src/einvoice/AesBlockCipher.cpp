#include "einvoice/AesBlockCipher.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace dt::einvoice {

namespace {

struct CtxFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

const EVP_CIPHER* cipherFor(int keyBits) {
  switch (keyBits) {
    case 128:
      return EVP_aes_128_ecb();
    case 192:
      return EVP_aes_192_ecb();
    case 256:
      return EVP_aes_256_ecb();
    default:
      throw std::invalid_argument("AES key size must be 128, 192 or 256 bits");
  }
}

CtxPtr makeContext(const EVP_CIPHER* cipher, const QByteArray& key, int encrypt) {
  CtxPtr ctx(EVP_CIPHER_CTX_new());
  if (!ctx ||
      EVP_CipherInit_ex(ctx.get(), cipher, nullptr,
                        reinterpret_cast<const unsigned char*>(key.constData()), nullptr,
                        encrypt) != 1 ||
      EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1) {
    throw std::runtime_error("AES 初始化失敗");
  }
  return ctx;
}

void runBlock(EVP_CIPHER_CTX* ctx, const unsigned char* in, unsigned char* out) {
  unsigned char block[AesBlockCipher::kBlockSize];
  int length = 0;
  if (EVP_CipherUpdate(ctx, block, &length, in, AesBlockCipher::kBlockSize) != 1 ||
      length != AesBlockCipher::kBlockSize) {
    throw std::runtime_error("AES 運算失敗");
  }
  std::copy(block, block + AesBlockCipher::kBlockSize, out);
}

}  // namespace

struct AesBlockCipher::Contexts {
  CtxPtr decrypt;
  CtxPtr encrypt;
};

AesBlockCipher::AesBlockCipher(const QByteArray& key, int keyBits) {
  const EVP_CIPHER* cipher = cipherFor(keyBits);
  QByteArray sized = key.left(keyBits / 8);
  sized.append(QByteArray(keyBits / 8 - sized.size(), '\0'));
  m_contexts = std::make_unique<Contexts>();
  m_contexts->decrypt = makeContext(cipher, sized, 0);
  m_contexts->encrypt = makeContext(cipher, sized, 1);
}

AesBlockCipher::~AesBlockCipher() = default;

void AesBlockCipher::decryptBlock(const unsigned char* in, unsigned char* out) {
  runBlock(m_contexts->decrypt.get(), in, out);
}

void AesBlockCipher::encryptBlock(const unsigned char* in, unsigned char* out) {
  runBlock(m_contexts->encrypt.get(), in, out);
}

}  // namespace dt::einvoice
