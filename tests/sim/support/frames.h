// SPDX-License-Identifier: GPL-3.0-or-later
// Frames and a plain TCP client, written for the tests from the wire
// layout alone (they share no code with the server under test).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim_test {

inline constexpr char kSigningKey[] = "ladlewise-practice-signing-key-1";
inline constexpr uint32_t kQq = 123456789;
inline constexpr char kSessionKey[] = "@AbCd12345";  // 10 characters
inline constexpr uint32_t kTimestamp = 0x4C884900;   // 1284000000, ends in 0

struct FrameParts {
  uint8_t service = 1;
  uint8_t command = 2;
  uint8_t site = 2;
  uint32_t qq = kQq;
  std::string key = kSessionKey;
  uint32_t timestamp = kTimestamp;
  std::optional<std::string> signature;  // unset: the correct one
  std::string body = R"({"id":1,"cid":1,"qq":"123456789"})";
};

// md5 hex (lower case) of decimal(ts) followed by the key without its first
// d characters, d = last digit of decimal(ts).
std::string Md5Hex(std::string_view data);  // lower case
std::string Signature(uint32_t ts, std::string_view signing_key = kSigningKey);
std::string BuildFrame(const FrameParts& parts);

// A blocking loopback client.
class Client {
 public:
  // Connects to 127.0.0.1:port; `error` (when given) receives errno on
  // failure, and connected() reads false.
  explicit Client(uint16_t port, int* error = nullptr);
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  bool connected() const { return fd_ >= 0; }
  void Send(std::string_view bytes);
  // Reads until `done` holds for everything received so far, the peer
  // closes, or `timeout` passes. Each element is the bytes of one read.
  std::vector<std::string> Read(std::chrono::milliseconds timeout,
                                const std::function<bool(const std::string&)>& done = nullptr);
  bool peer_closed() const { return peer_closed_; }

 private:
  int fd_ = -1;
  bool peer_closed_ = false;
};

std::string Join(const std::vector<std::string>& pieces);

}  // namespace sim_test
