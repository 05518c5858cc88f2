#pragma once

#include <QByteArray>
#include <QString>

// The invoice key test: P_INVDTL.ikey holds the invoice number followed by the random
// number, AES-CBC encrypted and base64 encoded. An export writes a record only when its key
// decrypts to that record's own invoice number and random number.
namespace dt::einvoice {

inline constexpr char kDefaultInvoiceKeyHex[] = "7E21A9C05B3F86D4E09A1C7735B2F46E";
inline constexpr char kDefaultInvoiceKeyVector[] = "Qm3vRw9ZpL2sKd7uNc4hYg==";

// Key (hexadecimal text) and initialisation vector (base64 text of 16 bytes). The defaults
// are the values every store's point-of-sale software uses; the caller reads them from the
// settings.
struct InvoiceKeySettings {
  QString keyHex = QString::fromLatin1(kDefaultInvoiceKeyHex);
  QString vector = QString::fromLatin1(kDefaultInvoiceKeyVector);
};

// True when `key` decrypts to exactly `expected` (case-sensitive) once the fill bytes of
// code 32 or below around the plaintext are removed. An empty or blank key, a key that is
// not base64, of the wrong length or made with other constants gives false; nothing throws
// for bad input.
bool invoiceKeyMatches(const QString& key, const QString& expected,
                       const InvoiceKeySettings& settings = {});

// The text the key of a record must decrypt to: its invoice number trimmed followed by its
// random number trimmed (for an allowance, those of the allowed invoice).
QString invoiceKeyText(const QString& invno, const QString& radm);

// The decrypted bytes of the base64 cipher text `cipherText` under the key `keyHex`
// (hexadecimal) and the base64 vector `vector`; as long as the decoded cipher text, nothing
// removed from the end. Whole blocks are CBC-decrypted; a tail of 1 to 15 bytes is XORed
// with the encrypted chaining value. A key of up to 16 bytes selects AES-128, up to 24
// AES-192, else AES-256, filled with zero bytes (or cut) to that size; a vector that does
// not decode to 16 bytes is filled with zero bytes (or cut).
QByteArray decryptInvoiceKey(const QByteArray& cipherText, const QByteArray& keyHex,
                             const QByteArray& vector = QByteArray(kDefaultInvoiceKeyVector));

// The invoice key of `plain` as the point-of-sale software makes it: the UTF-8 bytes of
// `plain` filled up to a whole block with bytes of the fill count (1 to 16; a whole block of
// 16 when already aligned), AES-CBC encrypted under the settings' key and vector (read as
// decryptInvoiceKey reads them), base64 encoded. For an invoice, `plain` is its invoice number
// followed by its random number; invoiceKeyMatches then accepts the key for that text.
QString encryptInvoiceKey(const QString& plain, const InvoiceKeySettings& settings = {});

// The bytes the hexadecimal text denotes: (L + 1) / 2 bytes, "0".."9" and "A".."F" count
// 0..15, any other character (lower-case letters too) 16, taken modulo 256; an odd last
// digit is a byte of its own ("0A1" gives 10, 1; "0a" gives 16).
QByteArray hexToBytes(const QByteArray& hex);

// The bytes of the base64 text, or an empty array when the
// text is not valid base64 (see Base64::decode).
QByteArray decodeBase64(const QByteArray& text);

}  // namespace dt::einvoice
