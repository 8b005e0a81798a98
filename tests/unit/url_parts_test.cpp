// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/url_parts.h"

#include <gtest/gtest.h>

#include <string>

namespace web {
namespace {

constexpr const char* kAccept =
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, "
    "application/x-shockwave-flash, application/vnd.ms-excel, "
    "application/vnd.ms-powerpoint, application/msword, */*\r\n";
constexpr const char* kLanguage = "Accept-Language: zh-cn\r\n";
constexpr const char* kForm = "Content-Type: application/x-www-form-urlencoded\r\n";

TEST(SplitUrlTest, HostPortAndObject) {
  struct Case {
    std::string url;
    std::string host;
    int port;
    std::string object;
  };
  const Case cases[] = {
      {"http://host", "host", 80, "/"},
      {"http://host/", "host", 80, "/"},
      {"http://host:81/a?b=1", "host", 81, "/a?b=1"},
      {"host:8080/cgi/getimage?aid=1&r=0.5", "host", 8080, "/cgi/getimage?aid=1&r=0.5"},
      {"example.com", "example.com", 80, "/"},
      {"http://Game.Example.COM/Index.php?Mod=Login", "game.example.com", 80,
       "/Index.php?Mod=Login"},
      {"HTTP://HOST:81", "host", 81, "/"},
      {"http://127.0.0.1:5000/a/b/c", "127.0.0.1", 5000, "/a/b/c"},
      // The path keeps its own colons; only the host text loses its port.
      {"http://h/x:1/y", "h", 80, "/x:1/y"},
      // An empty port is the default one.
      {"http://h:/x", "h", 80, "/x"},
      // As written: no folding of "..", no encoding, an empty query kept;
      // a fragment is never sent.
      {"http://h/a/../%zz?", "h", 80, "/a/../%zz?"},
      {"http://h/q?a=1#part", "h", 80, "/q?a=1"},
  };
  for (const Case& c : cases) {
    const std::optional<UrlParts> parts = SplitUrl(c.url);
    ASSERT_TRUE(parts.has_value()) << c.url;
    EXPECT_EQ(parts->host, c.host) << c.url;
    EXPECT_EQ(parts->port, c.port) << c.url;
    EXPECT_EQ(parts->object, c.object) << c.url;
  }
  // A port that is no number, or beyond 65535: nothing to connect to.
  for (const char* url : {"http://h:abc/x", "http://h:65536/", "http://h:-1/"}) {
    EXPECT_FALSE(SplitUrl(url).has_value()) << url;
  }
}

TEST(CookieHostTest, DropsSchemePathAndPortAndLowersCase) {
  const std::pair<std::string, std::string> cases[] = {
      {"ptlogin.example.com", "ptlogin.example.com"},
      {"HTTP://PtLogin.Example.com:8080/x", "ptlogin.example.com"},
      {"https://h/a/b", "h"},
      {"h:81", "h"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(CookieHost(in), out) << in;
}

TEST(CompleteHeadersTest, AppendsMissingLinesInOrder) {
  const std::string url = "http://h:81/a?b=1&c=%20";
  const std::string referer = "Referer: " + url + "\r\n";
  struct Case {
    const char* name;
    std::string headers;
    bool post;
    std::size_t body_length;
    FetchForm form;
    std::string completed;
  };
  const Case cases[] = {
      {"plain GET", "", false, 0, FetchForm::kInline, kAccept + referer + kLanguage},
      {"lower-case accept counts", "accept: text/html\r\n", false, 0, FetchForm::kWorker,
       "accept: text/html\r\n" + referer + kLanguage},
      {"caller's referer and language stay alone", "REFERER: x\r\naccept-language: en\r\n", false,
       0, FetchForm::kInline, "REFERER: x\r\naccept-language: en\r\n" + std::string(kAccept)},
      // "Accept-Language: " is not "Accept: ": Accept is still added.
      {"language alone", "Accept-Language: en\r\n", false, 0, FetchForm::kWorker,
       "Accept-Language: en\r\n" + std::string(kAccept) + referer},
      {"worker POST", "", true, 7, FetchForm::kWorker,
       kAccept + referer + kLanguage + kForm + "Content-Length: 7\r\n"},
      {"worker POST keeps caller's type", "content-type: text/plain\r\n", true, 12,
       FetchForm::kWorker,
       "content-type: text/plain\r\n" + std::string(kAccept) + referer + kLanguage +
           "Content-Length: 12\r\n"},
      {"inline POST adds its type regardless", "Content-Type: text/plain\r\n", true, 3,
       FetchForm::kInline,
       "Content-Type: text/plain\r\n" + std::string(kAccept) + referer + kLanguage + kForm +
           "Content-Length: 3\r\n"},
      {"POST without body", "", true, 0, FetchForm::kWorker, kAccept + referer + kLanguage},
      {"POST without body, inline", "", true, 0, FetchForm::kInline, kAccept + referer + kLanguage},
      {"GET ignores a length", "", false, 5, FetchForm::kWorker, kAccept + referer + kLanguage},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompleteHeaders(c.headers, url, c.post, c.body_length, c.form), c.completed)
        << c.name;
  }
}

TEST(CompleteHeadersTest, RefererRepeatsTheUrlAsGiven) {
  // Not normalised: no prefix added, case and query kept.
  EXPECT_EQ(CompleteHeaders("Accept: */*\r\nAccept-Language: x\r\n", "Host:81/Q?A=1#f", false, 0,
                            FetchForm::kInline),
            "Accept: */*\r\nAccept-Language: x\r\nReferer: Host:81/Q?A=1#f\r\n");
}

TEST(CookieValueTest, FindsTheCookieOfThatNameAndReadsToTheNextSemicolon) {
  struct Case {
    std::string text;
    std::string name;
    std::string value;
  };
  const Case cases[] = {
      {"uin=o123; skey=@abc; pt=9", "skey", "@abc"},
      {"uin=o123; skey=@abc", "skey", "@abc"},  // the last one runs to the end
      {"skey=@abc; uin=o123", "skey", "@abc"},  // the first one starts the text
      {"uin=o123; skey=@abc", "SKEY", ""},      // a name is exact, case too
      {"uin=o123; skey=@abc", "lang", ""},
      {"uin=o123; skey=@abc", "", "uin=o123; skey=@abc"},
      {"", "skey", ""},
      // Only a cookie's whole name counts, never a piece of another's name
      // or value.
      {"p_skey=AAA; skey=BBB", "skey", "BBB"},
      {"xskey=1; skey=2", "skey", "2"},
      {"skey_old=1; skey=2", "skey", "2"},
      {"p_skey=AAA", "skey", ""},
      {"a=skey=1; skey=2", "skey", "2"},
      {"a=; b=2", "a", ""},
      {"skey", "skey", ""},
      {"skey; skey=2", "skey", "2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CookieValue(c.text, c.name), c.value) << c.text << " / " << c.name;
  }
}

}  // namespace
}  // namespace web
