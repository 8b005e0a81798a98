// SPDX-License-Identifier: GPL-3.0-or-later
// HttpClient against servers that try to hold or flood it: an endless body,
// a reply dripped a byte at a time, chains of redirects. Real servers on
// loopback (cpp-httplib, and raw_server.h for the drip).
#include <gtest/gtest.h>

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/pump.h"
#include "platform/text.h"
#include "raw_server.h"
#include "support/time_scale.h"
#include "web/http_client.h"

namespace web {
namespace {

using Clock = std::chrono::steady_clock;
using web_test::RawServer;

constexpr std::size_t kMiB = 1024 * 1024;

int64_t ElapsedMs(Clock::time_point since) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count();
}

// A cpp-httplib server on `address`, serving on a thread of its own.
class PageServer {
 public:
  explicit PageServer(const char* address = "127.0.0.1") : address_(address) {}
  ~PageServer() {
    server.stop();
    if (thread_.joinable()) thread_.join();
  }
  void Start() {
    port_ = server.bind_to_any_port(address_);
    thread_ = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::string host() const { return address_ + ":" + std::to_string(port_); }
  std::string url(const std::string& object) const { return "http://" + host() + object; }
  int port() const { return port_; }
  httplib::Server server;

 private:
  std::string address_;
  int port_ = 0;
  std::thread thread_;
};

std::string Fetch(HttpClient& client, bool worker, const std::string& url) {
  return worker ? client.FetchOnWorker(url) : client.FetchInline(url);
}

// /bytes?n=N answers N bytes, with a Content-Length, or chunked without one.
void ServeBytes(httplib::Server& server) {
  server.Get("/bytes", [](const httplib::Request& req, httplib::Response& res) {
    static const std::string piece(64 * 1024, 'x');
    const std::size_t total = std::stoull(req.get_param_value("n"));
    const auto write = [total](std::size_t offset, httplib::DataSink& sink) {
      if (offset >= total) {
        sink.done();
        return true;
      }
      return sink.write(piece.data(), std::min(piece.size(), total - offset));
    };
    if (req.has_param("chunked")) {
      res.set_chunked_content_provider("application/octet-stream", write);
    } else {
      res.set_content_provider(total, "application/octet-stream",
                               [write](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 return write(offset, sink);
                               });
    }
  });
}

TEST(HostileServerTest, ABodyPastEightMegabytesFailsTheFetch) {
  PageServer pages;
  ServeBytes(pages.server);
  pages.Start();
  struct Case {
    bool worker;
    bool chunked;
    std::size_t bytes;
    bool whole;
  };
  const Case cases[] = {
      {true, false, 8 * kMiB, true},      {false, true, 8 * kMiB, true},
      {true, false, 8 * kMiB + 1, false}, {false, false, 8 * kMiB + 1, false},
      {true, true, 8 * kMiB + 1, false},  {false, true, 8 * kMiB + 1, false},
      {true, true, 300 * kMiB, false},    {false, true, 300 * kMiB, false},
  };
  HttpClient client;
  for (const Case& c : cases) {
    const std::string url =
        pages.url("/bytes?n=" + std::to_string(c.bytes) + (c.chunked ? "&chunked=1" : ""));
    const std::string body = Fetch(client, c.worker, url);
    EXPECT_EQ(body.size(), c.whole ? c.bytes : 0u)
        << (c.worker ? "worker " : "inline ") << (c.chunked ? "chunked " : "sized ") << c.bytes;
  }
}

// A reply that never stalls but never ends either: one byte every 25 ms for
// seconds. The inline form gives up after its total limit, the logout after
// its own shorter one, so the program's end cannot be held.
TEST(HostileServerTest, ADrippedReplyEndsAtTheTotalLimit) {
  // Stall 180 ms, inline total 720 ms, logout 180 ms.
  const test_support::ScopedTimeScale scale(100);
  const std::string reply =
      "HTTP/1.1 200 OK\r\nContent-Length: 200\r\n\r\n" + std::string(200, 'd');
  struct Case {
    const char* what;
    std::function<std::string(HttpClient&, const RawServer&)> fetch;
    int64_t limit_ms;
  };
  const Case cases[] = {
      {"inline", [](HttpClient& c, const RawServer& s) { return c.FetchInline(s.url()); }, 720},
      {"logout",
       [](HttpClient& c, const RawServer& s) {
         LogOut(c, s.host());
         return std::string();
       },
       180},
  };
  for (const Case& c : cases) {
    RawServer drip(RawServer::Mode::kDrip, reply, 25);
    HttpClient client;
    const auto start = Clock::now();
    EXPECT_EQ(c.fetch(client, drip), "") << c.what;
    const int64_t waited = ElapsedMs(start);
    EXPECT_GE(waited, c.limit_ms - 5) << c.what;
    EXPECT_LT(waited, c.limit_ms + 1500) << c.what;
    EXPECT_EQ(drip.requests().size(), 1u) << c.what;
  }
}

// /hop?n=N redirects to /hop?n=N-1, setting a cookie at every hop; /hop?n=0
// shows the cookies it received. Other routes redirect off the rails.
class RedirectTest : public testing::Test {
 protected:
  void SetUp() override {
    pages_.server.Get("/hop", [this](const httplib::Request& req, httplib::Response& res) {
      const int n = std::stoi(req.get_param_value("n"));
      if (n == 0) {
        res.set_content("end|" + req.get_header_value("Cookie"), "text/plain");
        return;
      }
      res.set_header("Set-Cookie", "hop" + std::to_string(n) + "=1; Path=/");
      res.set_redirect(pages_.url("/hop?n=" + std::to_string(n - 1)));
    });
    pages_.server.Get("/to-tls", [this](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("https://" + pages_.host() + "/hop?n=0");
    });
    pages_.server.Get("/to-other", [this](const httplib::Request&, httplib::Response& res) {
      res.set_header("Set-Cookie", "a=1; Path=/");
      res.set_redirect(other_.url("/page"));
    });
    other_.server.Get("/page", [](const httplib::Request& req, httplib::Response& res) {
      res.set_header("Set-Cookie", "b=2");
      res.set_content("other|" + req.get_header_value("Cookie"), "text/plain");
    });
    pages_.Start();
    other_.Start();
  }

  PageServer pages_;
  PageServer other_{"127.1.0.1"};
};

TEST_F(RedirectTest, UpToFiveAreFollowedOverPlainHttpCarryingCookies) {
  struct Case {
    const char* object;
    std::string body;
  };
  const Case cases[] = {
      {"/hop?n=0", "end|"},
      {"/hop?n=5", "end|hop1=1; hop2=1; hop3=1; hop4=1; hop5=1"},
      {"/hop?n=6", ""},
      {"/to-tls", ""},
  };
  for (const bool worker : {true, false}) {
    for (const Case& c : cases) {
      HttpClient client;
      std::string body = Fetch(client, worker, pages_.url(c.object));
      // Whatever order the cookie engine lists them in.
      if (body.starts_with("end|hop")) {
        std::vector<std::string> names = platform::Split(body.substr(4), "; ");
        std::sort(names.begin(), names.end());
        body = "end|";
        for (const std::string& name : names) body += (body.size() > 4 ? "; " : "") + name;
      }
      EXPECT_EQ(body, c.body) << (worker ? "worker " : "inline ") << c.object;
    }
  }
}

TEST_F(RedirectTest, ARedirectToAnotherHostFilesEachHostsCookiesForItself) {
  for (const bool worker : {true, false}) {
    HttpClient client;
    // The first host's cookie does not travel to the second.
    EXPECT_EQ(Fetch(client, worker, pages_.url("/to-other")), "other|") << worker;
    EXPECT_EQ(client.GetCookieValue(pages_.host(), "a"), "1") << worker;
    EXPECT_EQ(client.GetCookieValue(other_.host(), "b"), "2") << worker;
    EXPECT_EQ(client.GetCookieValue(pages_.host(), "b"), "") << worker;
    EXPECT_EQ(client.GetCookieValue(other_.host(), "a"), "") << worker;
  }
}

// A request whose redirect leaves its host: the first request goes out as
// it always did, byte for byte; the hop to the other host carries no
// Referer (the first URL's query may hold a secret), and neither the first
// host's cookies nor a Cookie line the caller wrote.
TEST(RedirectWireTest, AHopToAnotherHostCarriesNothingThatSpeaksForTheFirst) {
  web_test::RawServer other(web_test::RawServer::Mode::kAnswer,
                            "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nthere",
                            50, "127.1.0.1");
  web_test::RawServer first(web_test::RawServer::Mode::kAnswer,
                            "HTTP/1.1 302 Found\r\nLocation: " + other.url("/there?x=1") +
                                "\r\nSet-Cookie: mine=1; Path=/\r\nContent-Length: 0\r\n"
                                "Connection: close\r\n\r\n");
  for (const bool worker : {true, false}) {
    SCOPED_TRACE(worker ? "worker" : "inline");
    HttpClient client;
    const std::string url = first.url("/login?u=1&p=0123456789ABCDEF&verifycode=abcd");
    const std::string headers = "Cookie: written=1\r\n";
    const std::string body = worker ? client.FetchOnWorker(url, "", headers)
                                    : client.FetchInline(url, "", "", headers);
    EXPECT_EQ(body, "there");
    EXPECT_EQ(client.GetCookieValue(first.host(), "mine"), "1");

    const std::string accept =
        "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, "
        "application/x-shockwave-flash, application/vnd.ms-excel, "
        "application/vnd.ms-powerpoint, application/msword, */*\r\n";
    ASSERT_FALSE(first.requests().empty());
    EXPECT_EQ(first.requests().back(),
              "GET /login?u=1&p=0123456789ABCDEF&verifycode=abcd HTTP/1.1\r\n"
              "Host: " + first.host() + "\r\n"
              "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)\r\n"
              "Cookie: written=1\r\n" + accept +
              "Referer: " + url + "\r\n"
              "Accept-Language: zh-cn\r\n\r\n");
    ASSERT_FALSE(other.requests().empty());
    EXPECT_EQ(other.requests().back(),
              "GET /there?x=1 HTTP/1.1\r\n"
              "Host: " + other.host() + "\r\n"
              "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)\r\n" + accept +
              "Accept-Language: zh-cn\r\n\r\n");
  }
}

}  // namespace
}  // namespace web
