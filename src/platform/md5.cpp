// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/md5.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include "platform/wipe.h"

namespace platform {

void SetUpLibcrypto() {
  // OpenSSL runs each part of its set-up once: a later request for the texts
  // (libcurl's, at its set-up) finds this part done.
  OPENSSL_init_crypto(OPENSSL_INIT_NO_LOAD_CRYPTO_STRINGS, nullptr);
}

// MD5 through libcrypto's EVP interface. Where the provider refuses MD5 (a
// FIPS-only configuration, for one) EVP_Digest fails and the result is empty,
// which callers treat as "no digest".
std::string Md5Raw(std::string_view bytes) {
  SetUpLibcrypto();
  EVP_MD* md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
  if (md5 == nullptr) return {};
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  // An empty string_view may carry a null pointer; hand EVP a valid one.
  static const char kNothing = 0;
  const void* data = bytes.empty() ? &kNothing : bytes.data();
  const int ok = EVP_Digest(data, bytes.size(), digest, &size, md5, nullptr);
  EVP_MD_free(md5);
  // What is hashed may be a password, and its digest one that signs in:
  // no copy stays on the stack (libcrypto clears its own context).
  std::string raw;
  if (ok == 1 && size == 16) raw.assign(reinterpret_cast<const char*>(digest), size);
  WipeBytes(digest, sizeof digest);
  return raw;
}

std::string Md5HexUpper(std::string_view bytes) {
  std::string raw = Md5Raw(bytes);
  if (raw.empty()) return {};
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(raw.size() * 2);
  for (const char c : raw) {
    const auto b = static_cast<unsigned char>(c);
    hex.push_back(kHex[b >> 4]);
    hex.push_back(kHex[b & 0x0F]);
  }
  Wipe(raw);
  return hex;
}

}  // namespace platform
