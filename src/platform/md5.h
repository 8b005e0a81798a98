// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Sets libcrypto up, once per process, without its error texts: nothing in
// the program shows one (a failed digest is an empty one), and the tables of
// every library's texts are 0.6 MB of memory from the first window on, for
// libcurl sets OpenSSL up for TLS at its own start, though every address
// the program fetches is plain HTTP. The system's OpenSSL configuration is
// read as before. Call before libcurl's set-up and before the first digest;
// later calls do nothing.
void SetUpLibcrypto();

// Raw 16-byte MD5 digest of the bytes, or empty on failure.
std::string Md5Raw(std::string_view bytes);

// 32 upper-case hexadecimal digits, high nibble first, or empty on failure.
std::string Md5HexUpper(std::string_view bytes);

}  // namespace platform
