// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/packet_frame.h"

#include "platform/md5.h"
#include "platform/text.h"

namespace protocol {

int64_t EpochSeconds() { return platform::EpochSecondsNow(); }

std::string Md5Hex(std::string_view bytes) { return platform::Md5HexUpper(bytes); }

std::string RequestSignature(int64_t ts, std::string_view signing_key) {
  // The magnitude in 64 unsigned bits: -ts overflows for the least int64.
  const uint64_t magnitude = ts < 0 ? 0 - static_cast<uint64_t>(ts) : static_cast<uint64_t>(ts);
  const std::string decimal = std::to_string(magnitude);
  // For ts 1700000005 the digit is 5, so a key "abcdefgh" leaves "fgh" and the digest covers
  // "1700000005fgh".
  const std::size_t drop = static_cast<std::size_t>(decimal.back() - '0');
  // The check keeps substr from throwing on a key shorter than the drop; then only the decimal
  // text is hashed.
  const std::string_view tail = drop < signing_key.size() ? signing_key.substr(drop) : "";
  // The signature is the digest's hex in lower case.
  return platform::AsciiLower(Md5Hex(decimal + std::string(tail)));
}

namespace {

// Shifting makes the order independent of the host: 0x01020304 goes out as 01 02 03 04.
void PutU32(std::string& out, uint32_t value) {
  out.push_back(static_cast<char>((value >> 24) & 0xFF));
  out.push_back(static_cast<char>((value >> 16) & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
  out.push_back(static_cast<char>(value & 0xFF));
}

}  // namespace

std::string BuildFrame(const FrameInput& in) {
  // Signs the same timestamp that AssembleFrame writes into the frame, so the two agree.
  return AssembleFrame(in, RequestSignature(in.timestamp, in.signing_key));
}

std::string AssembleFrame(const FrameInput& in, std::string_view signature) {
  // The tail comes first because the length byte ahead of it counts converted GBK bytes, not the
  // UTF-8 size.
  std::string tail = platform::ToGbkBytes(in.session_key);
  PutU32(tail, static_cast<uint32_t>(in.timestamp));
  tail += signature;
  tail += platform::ToGbkBytes(in.body);
  tail += "\x05\x06";

  const std::size_t length = tail.size() + 2;
  // Timestamp, signature and trailer take 38 bytes, which leaves 215 for session key and body
  // together.
  if (length > 0xFF) return {};

  std::string frame;
  frame.reserve(32 + tail.size());
  // The explicit count keeps the 00 bytes, at which a plain string append would stop.
  frame.append("\x03\x04\x01\x01\x00", 5);
  frame.push_back(static_cast<char>(in.service));
  frame.append(3, '\0');
  frame.push_back(static_cast<char>(in.command));
  frame.append("\x00\x00\x00\x01", 4);
  PutU32(frame, static_cast<uint32_t>(platform::ToInt64(in.qq)));
  frame.append(4, '\0');
  frame.push_back(static_cast<char>(in.site));
  frame.append(4, '\0');
  frame.push_back(static_cast<char>(length));
  frame.append("\x00\x00\x00\x0A", 4);
  frame += tail;
  return frame;
}

}  // namespace protocol
