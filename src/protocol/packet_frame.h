// SPDX-License-Identifier: GPL-3.0-or-later
// The signed binary frame that carries every request to the game server.
// All multi-byte numbers are big-endian:
//   03 04 01 01 00 | service | 00 00 00 | command | 00 00 00 01 | qq (u32)
//   00 00 00 00 | site | 00 00 00 00 | length | 00 00 00 0A | session key
//   timestamp (u32) | signature (32 hex chars) | body | 05 06
// where length = bytes from offset 30 to the end (session key, timestamp,
// signature, body and trailer, plus 2).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace protocol {

// Seconds since the local date-time 1970-01-01 08:00:00 of now.
int64_t EpochSeconds();

// MD5 of the bytes as 32 upper-case hex digits, or empty on failure.
std::string Md5Hex(std::string_view bytes);

// The 32 lower-case hex digits of MD5(decimal text of ts + the signing key
// without its first d characters), d being the last decimal digit of ts; or
// empty when the digest cannot be computed. Only the key's tail ever enters
// the digest; the key itself never travels.
std::string RequestSignature(int64_t ts, std::string_view signing_key);

struct FrameInput {
  uint8_t service = 0;
  uint8_t command = 0;
  uint8_t site = 0;
  std::string body;         // compact JSON, UTF-8 (sent as GBK bytes)
  std::string qq;           // 我的求求, decimal text
  std::string session_key;  // 加密
  std::string signing_key;
  int64_t timestamp = 0;  // EpochSeconds of the moment the frame is built
};

// The complete frame. A QQ number or timestamp text that is no number goes
// out as 0, both reduced to 32 bits. An empty session key or body inserts
// nothing. Returns empty when the bytes after offset 30 would not fit the
// one-byte length field (no request of the game comes near it).
std::string BuildFrame(const FrameInput& input);

// The frame with the given signature text in its place. An empty signature
// (the digest could not be computed) leaves the frame 32 bytes shorter, and
// the length byte counts what is there: the server's answer decides.
std::string AssembleFrame(const FrameInput& input, std::string_view signature);

}  // namespace protocol
