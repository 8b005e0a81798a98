// SPDX-License-Identifier: GPL-3.0-or-later
// Which hosts a response's cookie reaches, by either fetch form: a host may
// set cookies for itself and for a domain it lies in, but never for a public
// suffix, and an IP host only for its own address. The planting host and the
// reading host are real loopback servers: 127.0.0.1 and 127.1.0.1, and
// names under "localhost", which libcurl itself resolves to 127.0.0.1.
#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

#include "web/http_client.h"

namespace web {
namespace {

// /plant?c=... (and /deep/plant?c=...) sets the cookie given; /echo shows
// the Cookie header it got.
class CookieServer {
 public:
  explicit CookieServer(const char* address) : address_(address) {
    const auto plant = [](const httplib::Request& req, httplib::Response& res) {
      res.set_header("Set-Cookie", req.get_param_value("c"));
      res.set_content("planted", "text/plain");
    };
    server_.Get("/plant", plant);
    server_.Get("/deep/plant", plant);
    server_.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("cookies|" + req.get_header_value("Cookie"), "text/plain");
    });
    port_ = server_.bind_to_any_port(address_);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~CookieServer() {
    server_.stop();
    thread_.join();
  }
  // `name` stands for the host part: an address, or a name that resolves
  // to this server's address.
  std::string host(const std::string& name) const { return name + ":" + std::to_string(port_); }

 private:
  std::string address_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == ' ' || c == ';' || c == '=') {
      static const char kHex[] = "0123456789ABCDEF";
      out += '%';
      out += kHex[static_cast<unsigned char>(c) >> 4];
      out += kHex[c & 15];
    } else {
      out += c;
    }
  }
  return out;
}

TEST(CookieScopeTest, AResponseSetsCookiesOnlyWhereRfc6265AllowsThem) {
  CookieServer first("127.0.0.1");
  CookieServer second("127.1.0.1");
  struct Case {
    const char* what;
    const CookieServer& from_server;
    std::string from;  // the planting host
    std::string cookie;
    const CookieServer& to_server;
    std::string to;  // the host that must or must not get it
    std::string value;
  };
  const Case cases[] = {
      {"IP host, trailing number group", second, "127.1.0.1", "k=1; Domain=0.1", first, "127.0.0.1",
       ""},
      {"IP host, its own address", first, "127.0.0.1", "k=2; Domain=127.0.0.1", first, "127.0.0.1",
       "2"},
      {"IP host, dotted own address", first, "127.0.0.1", "k=3; Domain=.127.0.0.1", first,
       "127.0.0.1", "3"},
      {"a public suffix", first, "update.localhost", "k=4; Domain=localhost", first,
       "login.localhost", ""},
      {"a domain the host lies in", first, "a.game.localhost", "k=5; Domain=.Game.Localhost", first,
       "b.game.localhost", "5"},
      {"a domain the host lies in, for itself", first, "a.game.localhost",
       "k=6; Domain=game.localhost", first, "game.localhost", "6"},
      {"a domain the host is not in", first, "a.game.localhost", "k=7; Domain=other.localhost",
       first, "other.localhost", ""},
      {"host-only, a sibling", first, "a.game.localhost", "k=8", first, "b.game.localhost", ""},
      {"host-only, itself", first, "a.game.localhost", "k=9", first, "a.game.localhost", "9"},
  };
  for (const bool worker : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(worker ? "worker: " : "inline: ") + c.what);
      HttpClient client;
      const std::string plant =
          "http://" + c.from_server.host(c.from) + "/plant?c=" + Escaped(c.cookie);
      ASSERT_EQ(worker ? client.FetchOnWorker(plant) : client.FetchInline(plant), "planted");
      const std::string to = c.to_server.host(c.to);
      EXPECT_EQ(client.GetCookieValue(to, "k"), c.value);
      EXPECT_EQ(client.FetchInline("http://" + to + "/echo"),
                "cookies|" + (c.value.empty() ? "" : "k=" + c.value));
    }
  }
}

// From a deeper folder only the worker's own copy is filed for the host's
// top folder, which is all GetCookieValue reads: the copy's domain must
// pass the same rules as the response's.
TEST(CookieScopeTest, TheWorkersCopyFromADeeperFolderKeepsTheSameRules) {
  CookieServer server("127.0.0.1");
  struct Case {
    const char* what;
    std::string from;
    std::string cookie;
    std::string to;
    std::string value;
  };
  const Case cases[] = {
      {"host-only", "a.game.localhost", "k=1", "a.game.localhost", "1"},
      {"host-only, a sibling", "a.game.localhost", "k=2", "b.game.localhost", ""},
      {"a domain the host lies in", "a.game.localhost", "k=3; Domain=game.localhost",
       "b.game.localhost", "3"},
      {"a public suffix", "a.game.localhost", "k=4; Domain=localhost", "login.localhost", ""},
      {"a domain the host is not in", "a.game.localhost", "k=5; Domain=other.localhost",
       "other.localhost", ""},
      {"IP host, another address", "127.0.0.1", "k=6; Domain=0.0.1", "127.0.0.1", ""},
      {"its own path stays its own", "a.game.localhost", "k=7; Path=/deep", "a.game.localhost", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HttpClient client;
    ASSERT_EQ(client.FetchOnWorker("http://" + server.host(c.from) +
                                   "/deep/plant?c=" + Escaped(c.cookie)),
              "planted");
    EXPECT_EQ(client.GetCookieValue(server.host(c.to), "k"), c.value);
  }
}

}  // namespace
}  // namespace web
