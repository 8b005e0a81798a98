// SPDX-License-Identifier: GPL-3.0-or-later
// HttpClient against real servers on loopback: cpp-httplib for the web
// pages, and a raw TCP listener (raw_server.h) that records the exact
// request bytes (or never answers) where the wire itself is the point.
#include "web/http_client.h"

#include <gtest/gtest.h>

#include <httplib.h>

#include <cctype>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/pump.h"
#include "platform/text.h"
#include "raw_server.h"
#include "support/time_scale.h"

namespace web {
namespace {

using namespace std::chrono_literals;
using web_test::RawServer;

constexpr const char* kUserAgent = "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";
constexpr const char* kAccept =
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, "
    "application/x-shockwave-flash, application/vnd.ms-excel, "
    "application/vnd.ms-powerpoint, application/msword, */*";

// A platform timer that counts its ticks while it lives.
class Ticker {
 public:
  explicit Ticker(int64_t period_ms)
      : id_(platform::Loop().StartTimer(period_ms, [this] { ++ticks_; })) {}
  ~Ticker() { platform::Loop().StopTimer(id_); }
  int ticks() const { return ticks_; }

 private:
  int ticks_ = 0;
  int id_;
};

int64_t ElapsedMs(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               since)
      .count();
}

// The web pages: cookies set on "/" and under "/sub", an echo of what the
// server received, a late page and a long streamed one.
class HttpClientTest : public testing::Test {
 protected:
  static constexpr std::size_t kStreamBytes = 200000;

  void SetUp() override {
    server_.Get("/set", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("Set-Cookie", "sid=abc123; Path=/");
      res.set_header("Set-Cookie", "lang=zh-cn");
      res.set_header("Set-Cookie",
                     "uin=o0012345678; path=/; expires=Fri, 01 Jan 2100 00:00:00 GMT");
      res.set_content("set", "text/plain");
    });
    // Without a path attribute, a response's cookie belongs to the request's
    // own folder, "/sub".
    server_.Get("/sub/set", [](const httplib::Request& req, httplib::Response& res) {
      res.set_header("Set-Cookie", req.get_param_value("c"));
      if (req.has_param("pad")) res.set_header("X-Pad", std::string(1100, 'p'));
      res.set_content("sub", "text/plain");
    });
    const auto echo = [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.method + "|" + req.get_header_value("Cookie") + "|" + req.body,
                      "text/plain");
    };
    server_.Get("/echo", echo);
    server_.Post("/echo", echo);
    server_.Delete("/echo", echo);
    server_.Put("/echo", echo);
    server_.Get("/late", [](const httplib::Request& req, httplib::Response& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(req.get_param_value("ms"))));
      res.set_content("late", "text/plain");
    });
    server_.Get("/stream", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider(
          "text/plain", [](std::size_t offset, httplib::DataSink& sink) {
            if (offset >= kStreamBytes) {
              sink.done();
              return true;
            }
            std::this_thread::sleep_for(1ms);
            const std::string piece = StreamBytes().substr(offset, 4000);
            return sink.write(piece.data(), piece.size());
          });
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }

  void TearDown() override {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }

  static const std::string& StreamBytes() {
    static const std::string bytes = [] {
      std::string made;
      for (std::size_t i = 0; i < kStreamBytes; ++i) {
        made.push_back(static_cast<char>('a' + i % 26 + i / 26 % 3));
      }
      return made;
    }();
    return bytes;
  }

  std::string url(const std::string& object) const {
    return "http://127.0.0.1:" + std::to_string(port_) + object;
  }

  HttpClient client_;
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

TEST_F(HttpClientTest, CookiesOfEitherFormGoWithLaterRequestsAndAreReadBack) {
  EXPECT_EQ(client_.FetchOnWorker(url("/set")), "set");

  const std::string echo = client_.FetchInline(url("/echo"));
  // Sent once each: the worker's own copy of the cookie replaces the one
  // the response itself stored, it does not add a second.
  for (const char* cookie : {"sid=abc123", "lang=zh-cn", "uin=o0012345678"}) {
    const std::size_t at = echo.find(cookie);
    EXPECT_NE(at, std::string::npos) << echo;
    EXPECT_EQ(echo.find(cookie, at + 1), std::string::npos) << echo;
  }

  EXPECT_EQ(client_.GetCookieValue("127.0.0.1", "sid"), "abc123");
  // Whichever of them comes last in the cookie text runs to its end.
  EXPECT_EQ(client_.GetCookieValue("HTTP://127.0.0.1:81/x", "lang"), "zh-cn");
  EXPECT_EQ(client_.GetCookieValue("127.0.0.1", "uin"), "o0012345678");
  EXPECT_EQ(client_.GetCookieValue("127.0.0.1", "UIN"), "");  // a name is exact, case too
  EXPECT_EQ(client_.GetCookieValue("127.0.0.1", "skey"), "");
  EXPECT_EQ(client_.GetCookieValue("localhost", "sid"), "");
  const std::string all = client_.GetCookieValue("127.0.0.1", "");
  EXPECT_NE(all.find("sid=abc123"), std::string::npos) << all;
  EXPECT_NE(all.find("; "), std::string::npos) << all;

  // A cookie the server deletes is gone from the store too.
  RawServer deleting(
      RawServer::Mode::kAnswer,
      "HTTP/1.1 200 OK\r\nSet-Cookie: sid=gone; expires=Thu, 01 Jan 1970 00:00:01 GMT\r\n"
      "Content-Length: 2\r\nConnection: close\r\n\r\nok");
  EXPECT_EQ(client_.FetchOnWorker(deleting.url()), "ok");
  EXPECT_EQ(client_.GetCookieValue("127.0.0.1", "sid"), "");
  EXPECT_EQ(client_.GetCookieValue("127.0.0.1", "").find("sid"), std::string::npos);
}

TEST_F(HttpClientTest, WorkerFilesResponseCookiesForTheWholeHost) {
  std::string headers;
  EXPECT_EQ(client_.FetchOnWorker(url("/sub/set?c=w%3D1"), "", "", "", 90, &headers), "sub");
  EXPECT_TRUE(headers.starts_with("HTTP/1.1 200 OK\r\n")) << headers;
  EXPECT_NE(headers.find("\r\nSet-Cookie: w=1\r\n"), std::string::npos) << headers;

  // The inline form leaves the cookie where the response put it: "/sub".
  EXPECT_EQ(client_.FetchInline(url("/sub/set?c=i%3D1"), "", "", "", "", &headers), "sub");
  EXPECT_NE(headers.find("Set-Cookie: i=1"), std::string::npos) << headers;

  // Headers that do not fit 1024 characters are not handed out, and then
  // the worker has nothing to copy cookies from.
  EXPECT_EQ(client_.FetchOnWorker(url("/sub/set?c=big%3D1&pad=1"), "", "", "", 90, &headers),
            "sub");
  EXPECT_EQ(headers, "");

  const std::string echo = client_.FetchInline(url("/echo"));
  EXPECT_NE(echo.find("w=1"), std::string::npos) << echo;
  EXPECT_EQ(echo.find("i=1"), std::string::npos) << echo;
  EXPECT_EQ(echo.find("big=1"), std::string::npos) << echo;
  // Read back for "http://host" itself: a cookie kept for "/sub" only is
  // not one of them.
  EXPECT_EQ(client_.GetCookieValue("127.0.0.1", "w"), "1");
  EXPECT_EQ(client_.GetCookieValue("127.0.0.1", "i"), "");
  EXPECT_EQ(client_.GetCookieValue("127.0.0.1", "big"), "");

  // The response that deletes the cookie deletes the worker's copy as well.
  EXPECT_EQ(client_.FetchOnWorker(url("/sub/set?c=w%3Dx%3B%20expires%3DThu%2C%2001%20Jan%201970%20"
                                      "00%3A00%3A01%20GMT")),
            "sub");
  EXPECT_EQ(client_.GetCookieValue("127.0.0.1", "w"), "");
  EXPECT_EQ(client_.FetchInline(url("/echo")).find("w="), std::string::npos);
}

TEST_F(HttpClientTest, MethodsEachFormSends) {
  struct Case {
    bool worker;
    std::string method;
    std::string result;
  };
  const Case cases[] = {
      {true, "", "GET||"},     {true, "get", "GET||"},       {true, "Post", "POST||a=1"},
      {true, "PUT", ""},       {false, "", "GET||"},         {false, "DELETE", "GET||"},
      {false, "put", "GET||"}, {false, "post", "POST||a=1"},
  };
  for (const Case& c : cases) {
    const std::string result = c.worker
                                   ? client_.FetchOnWorker(url("/echo"), c.method, "", "a=1")
                                   : client_.FetchInline(url("/echo"), c.method, "", "", "a=1");
    EXPECT_EQ(result, c.result) << (c.worker ? "worker " : "inline ") << c.method;
  }
}

TEST(HttpClientWireTest, WorkerSendsNothingForOtherMethods) {
  HttpClient client;
  RawServer server(RawServer::Mode::kAnswer);
  EXPECT_EQ(client.FetchOnWorker(server.url("/put"), "PUT", "", "x=1"), "");
  EXPECT_EQ(client.FetchOnWorker(server.url("/get")), "raw");
  // One connection at a time, in order: a PUT sent first would be here first.
  const std::vector<std::string> requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_TRUE(requests[0].starts_with("GET /get HTTP/1.1\r\n")) << requests[0];
}

// The position of each line in `request`, which must hold them all in order.
void ExpectLinesInOrder(const std::string& request, const std::vector<std::string>& lines) {
  std::size_t from = 0;
  for (const std::string& line : lines) {
    const std::size_t at = request.find("\r\n" + line + "\r\n", from);
    ASSERT_NE(at, std::string::npos) << "missing or out of order: " << line << "\n" << request;
    from = at + 2;
  }
}

std::size_t CountNoCase(std::string text, std::string what) {
  for (std::string* s : {&text, &what}) {
    for (char& ch : *s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  }
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

TEST(HttpClientWireTest, CompletedHeaderLinesGoOutInOrder) {
  HttpClient client;
  RawServer server(RawServer::Mode::kAnswer);
  const std::string get_url = server.url("/Page?A=1&b=%20");
  EXPECT_EQ(client.FetchInline(get_url, "", "", "X-First: 1\r\naccept: text/html\r\n"), "raw");

  const std::string body = "name=厨师&n=1";  // 13 bytes in GBK, 15 in UTF-8
  EXPECT_EQ(client.FetchOnWorker(server.url("/w"), "POST", "Content-Type: text/plain\r\n", body),
            "raw");
  EXPECT_EQ(client.FetchInline(server.url("/i"), "POST", "", "", body), "raw");
  EXPECT_EQ(client.FetchInline(server.url("/e"), "POST"), "raw");

  const std::vector<std::string> requests = server.requests();
  ASSERT_EQ(requests.size(), 4u);
  const std::string& get = requests[0];
  EXPECT_TRUE(get.starts_with("GET /Page?A=1&b=%20 HTTP/1.1\r\n")) << get;
  ExpectLinesInOrder(get, {kUserAgent, "X-First: 1", "accept: text/html", "Referer: " + get_url,
                           "Accept-Language: zh-cn"});
  EXPECT_EQ(CountNoCase(get, "\r\naccept:"), 1u) << get;

  const std::string gbk_body = platform::ToGbkBytes(body);
  ASSERT_EQ(gbk_body.size(), 13u);
  const std::string& worker_post = requests[1];
  EXPECT_TRUE(worker_post.starts_with("POST /w HTTP/1.1\r\n")) << worker_post;
  ExpectLinesInOrder(worker_post,
                     {"Content-Type: text/plain", kAccept, "Referer: " + server.url("/w"),
                      "Accept-Language: zh-cn", "Content-Length: 13"});
  EXPECT_EQ(CountNoCase(worker_post, "content-type:"), 1u) << worker_post;
  EXPECT_TRUE(worker_post.ends_with("\r\n\r\n" + gbk_body)) << worker_post;

  const std::string& inline_post = requests[2];
  ExpectLinesInOrder(inline_post,
                     {kAccept, "Referer: " + server.url("/i"), "Accept-Language: zh-cn",
                      "Content-Type: application/x-www-form-urlencoded", "Content-Length: 13"});
  EXPECT_TRUE(inline_post.ends_with("\r\n\r\n" + gbk_body)) << inline_post;

  const std::string& empty_post = requests[3];
  EXPECT_TRUE(empty_post.starts_with("POST /e HTTP/1.1\r\n")) << empty_post;
  EXPECT_EQ(CountNoCase(empty_post, "content-type:"), 0u) << empty_post;
  EXPECT_EQ(CountNoCase(empty_post, "content-length:"), 0u) << empty_post;
  EXPECT_TRUE(empty_post.ends_with("Accept-Language: zh-cn\r\n\r\n")) << empty_post;
}

TEST(HttpClientWireTest, ProxyAndLogoutRequestLines) {
  HttpClient client;
  RawServer proxy(RawServer::Mode::kAnswer);
  // Nothing listens on port 9: only the proxy can answer.
  EXPECT_EQ(client.FetchInline("http://127.0.0.1:9/x?y=1", "",
                               "127.0.0.1:" + std::to_string(proxy.port())),
            "raw");

  RawServer social_site(RawServer::Mode::kAnswer);
  LogOut(client, "127.0.0.1:" + std::to_string(social_site.port()));

  ASSERT_EQ(proxy.requests().size(), 1u);
  EXPECT_TRUE(proxy.requests()[0].starts_with("GET http://127.0.0.1:9/x?y=1 HTTP/1.1\r\n"))
      << proxy.requests()[0];
  ASSERT_EQ(social_site.requests().size(), 1u);
  EXPECT_TRUE(
      social_site.requests()[0].starts_with("GET /index.php?mod=login&act=out HTTP/1.1\r\n"))
      << social_site.requests()[0];
  // Without a proxy the request goes straight to the host and fails there.
  EXPECT_EQ(client.FetchInline("http://127.0.0.1:9/x?y=1"), "");
}

TEST(HttpClientTimeoutTest, SilentServerGivesEmptyBytesAfterTheScaledLimits) {
  const test_support::ScopedTimeScale scale(1000);  // 90 s -> 90 ms, 18000 ms -> 18 ms
  HttpClient client;
  RawServer silent(RawServer::Mode::kSilent);

  auto start = std::chrono::steady_clock::now();
  std::string headers = "stale";
  EXPECT_EQ(client.FetchOnWorker(silent.url(), "", "", "", /*timeout_s=*/0, &headers), "");
  const int64_t worker_ms = ElapsedMs(start);
  EXPECT_EQ(headers, "");
  EXPECT_GE(worker_ms, 90);  // 0 means the default 90 s
  EXPECT_LT(worker_ms, 3000);

  start = std::chrono::steady_clock::now();
  EXPECT_EQ(client.FetchInline(silent.url()), "");
  const int64_t inline_ms = ElapsedMs(start);
  EXPECT_GE(inline_ms, 18);
  EXPECT_LT(inline_ms, 3000);
}

// Only the user's input restarts the worker's deadline (the GUI tests show
// that it does); timer events, which a blinking text cursor makes for ever,
// do not.
TEST_F(HttpClientTest, TimerEventsDoNotPushTheWorkerDeadlineOut) {
  const test_support::ScopedTimeScale scale(10);  // a 2 s timeout waits 200 ms
  const Ticker ticker(20);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(client_.FetchOnWorker(url("/late?ms=600"), "", "", "", 2), "");
  const int64_t waited = ElapsedMs(start);
  EXPECT_GE(waited, 200);
  EXPECT_LT(waited, 550);
  EXPECT_GT(ticker.ticks(), 5);
}

TEST_F(HttpClientTest, LongBodiesArriveWholeAndInlineReadsLetEventsRun) {
  const std::string expected = StreamBytes();
  {
    const Ticker ticker(1);
    EXPECT_EQ(client_.FetchInline(url("/stream")), expected);
    EXPECT_GT(ticker.ticks(), 0);
  }
  EXPECT_EQ(client_.FetchOnWorker(url("/stream")), expected);
}

}  // namespace
}  // namespace web
