// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/frames.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace sim_test {

// Builds the binary frames the tests send and moves bytes over a blocking socket. BuildFrame puts
// a 32-byte header before a tail of key, timestamp, signature, body and end marker, and signs the
// timestamp itself unless the caller gives a signature. The tail is built first because the header
// carries its length. Client connects in its constructor, and Read records the close that
// peer_closed() reports.
std::string Signature(uint32_t ts, std::string_view signing_key) {
  std::string text = std::to_string(ts);
  // For 1284000000 d is 0 and the whole key is hashed; a last digit of 3 would drop its first
  // three characters. A key shorter than d makes substr throw.
  const size_t d = text.back() - '0';
  text += signing_key.substr(d);
  return Md5Hex(text);
}

std::string Md5Hex(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_Digest(text.data(), text.size(), digest, &n, EVP_md5(), nullptr);
  std::string hex;
  for (unsigned int i = 0; i < n; ++i) {
    char two[3];
    std::snprintf(two, sizeof two, "%02x", digest[i]);
    hex += two;
  }
  return hex;
}

namespace {
void PutU32(std::string& out, uint32_t v) {
  out += static_cast<char>(v >> 24);
  out += static_cast<char>(v >> 16);
  out += static_cast<char>(v >> 8);
  out += static_cast<char>(v);
}
}  // namespace

std::string BuildFrame(const FrameParts& p) {
  std::string tail = p.key;
  PutU32(tail, p.timestamp);
  tail += p.signature ? *p.signature : Signature(p.timestamp);
  tail += p.body;
  tail += "\x05\x06";
  std::string frame("\x03\x04\x01\x01\x00", 5);
  frame += static_cast<char>(p.service);
  frame += std::string(3, '\0');
  frame += static_cast<char>(p.command);
  frame += std::string("\x00\x00\x00\x01", 4);
  PutU32(frame, p.qq);
  frame += std::string(4, '\0');
  frame += static_cast<char>(p.site);
  frame += std::string(4, '\0');
  // The length fits one byte only while the tail is at most 253 bytes. The default parts give 10 +
  // 4 + 32 + 33 + 2 = 81, so 83 is sent.
  frame += static_cast<char>(tail.size() + 2);
  frame += std::string("\x00\x00\x00\x0A", 4);
  return frame + tail;
}

Client::Client(uint16_t port, int* error) {
  fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    // errno is saved before close(), which may overwrite it.
    if (error) *error = errno;
    ::close(fd_);
    fd_ = -1;
  }
}

Client::~Client() {
  if (fd_ >= 0) ::close(fd_);
}

void Client::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n <= 0) return;
    bytes.remove_prefix(n);
  }
}

std::vector<std::string> Client::Read(std::chrono::milliseconds timeout,
                                      const std::function<bool(const std::string&)>& done) {
  std::vector<std::string> reads;
  std::string all;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // The condition is tested before each recv, first on an empty string; without one, Read lasts
  // until the timeout or the close.
  while (!peer_closed_ && !(done && done(all))) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd pfd{fd_, POLLIN, 0};
    if (::poll(&pfd, 1, static_cast<int>(left.count())) <= 0) break;
    char buf[4096];
    ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
    // A receive error counts as closed too, and later reads then return empty at once.
    if (n <= 0) {
      peer_closed_ = true;
      break;
    }
    reads.emplace_back(buf, n);
    all.append(buf, n);
  }
  return reads;
}

std::string Join(const std::vector<std::string>& pieces) {
  std::string out;
  for (const auto& p : pieces) out += p;
  return out;
}

}  // namespace sim_test
