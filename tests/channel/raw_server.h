// SPDX-License-Identifier: GPL-3.0-or-later
// A raw TCP listener on loopback for the HTTP client's tests, where the
// wire itself is the point: it records the exact request bytes, or never
// answers, or drips its reply a byte at a time.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/text.h"

namespace web_test {

// Accepts connections on `address` one at a time. Answering: reads one
// request (head and Content-Length body), records its bytes, sends `reply`
// and closes. Silent: accepts and never reads or answers. Dripping: reads
// the request, sends the head of `reply` at once, then its body one byte
// every `drip_ms` until it is all out, the client has gone, or the server
// is destroyed.
class RawServer {
 public:
  enum class Mode { kAnswer, kSilent, kDrip };
  explicit RawServer(Mode mode,
                     std::string reply =
                         "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n"
                         "Connection: close\r\n\r\nraw",
                     int drip_ms = 50, const char* address = "127.0.0.1")
      : mode_(mode), reply_(std::move(reply)), drip_ms_(drip_ms) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in bound{};
    bound.sin_family = AF_INET;
    inet_pton(AF_INET, address, &bound.sin_addr);
    bind(listener_, reinterpret_cast<sockaddr*>(&bound), sizeof bound);
    listen(listener_, 16);
    socklen_t length = sizeof bound;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&bound), &length);
    port_ = ntohs(bound.sin_port);
    host_ = std::string(address) + ":" + std::to_string(port_);
    thread_ = std::thread([this] { Serve(); });
  }
  ~RawServer() {
    stop_ = true;
    thread_.join();
    for (int fd : silent_) close(fd);
    close(listener_);
  }
  std::string url(const std::string& object = "/") const { return "http://" + host_ + object; }
  const std::string& host() const { return host_; }
  int port() const { return port_; }
  std::vector<std::string> requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }

 private:
  void Serve() {
    while (!stop_) {
      pollfd waiting{listener_, POLLIN, 0};
      if (poll(&waiting, 1, 10) <= 0) continue;
      const int fd = accept(listener_, nullptr, nullptr);
      if (fd < 0) continue;
      if (mode_ == Mode::kSilent) {
        silent_.push_back(fd);
        continue;
      }
      const std::string request = ReadRequest(fd);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(request);
      }
      if (mode_ == Mode::kDrip) {
        // The head goes at once; the body follows a byte at a time.
        const std::size_t head = reply_.find("\r\n\r\n");
        std::size_t at = head == std::string::npos ? 0 : head + 4;
        if (send(fd, reply_.data(), at, MSG_NOSIGNAL) != static_cast<ssize_t>(at))
          at = reply_.size();
        for (; at < reply_.size() && !stop_; ++at) {
          if (send(fd, reply_.data() + at, 1, MSG_NOSIGNAL) != 1) break;
          std::this_thread::sleep_for(std::chrono::milliseconds(drip_ms_));
        }
      } else {
        (void)!send(fd, reply_.data(), reply_.size(), MSG_NOSIGNAL);
      }
      close(fd);
    }
  }
  static std::string ReadRequest(int fd) {
    std::string data;
    char buffer[4096];
    std::size_t wanted = std::string::npos;
    while (data.size() < wanted) {
      pollfd readable{fd, POLLIN, 0};
      if (poll(&readable, 1, 3000) <= 0) break;
      const ssize_t got = read(fd, buffer, sizeof buffer);
      if (got <= 0) break;
      data.append(buffer, static_cast<std::size_t>(got));
      const std::size_t head_end = data.find("\r\n\r\n");
      if (head_end != std::string::npos && wanted == std::string::npos) {
        const std::string head = data.substr(0, head_end);
        const std::size_t at = head.find("Content-Length: ");
        wanted =
            head_end + 4 + (at == std::string::npos ? 0 : platform::ToInt64(head.substr(at + 16)));
      }
    }
    return data;
  }

  Mode mode_;
  std::string reply_;
  int drip_ms_;
  int listener_ = -1;
  int port_ = 0;
  std::string host_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::vector<int> silent_;
  std::mutex mutex_;
  std::vector<std::string> requests_;
};

}  // namespace web_test
