// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Raw 16-byte MD5 digest of the bytes, or empty on failure.
std::string Md5Raw(std::string_view bytes);

// 32 upper-case hexadecimal digits, high nibble first, or empty on failure.
std::string Md5HexUpper(std::string_view bytes);

}  // namespace platform
