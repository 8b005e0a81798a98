// SPDX-License-Identifier: GPL-3.0-or-later
// What the sign-in takes from outside: the sign-in response's header lines
// (its reply is not read, its cookies are: the session key is the login
// service's "skey"), and the landing page, whose word "好友" says the user
// is signed in. The cookies a response files for the login service's host
// stay that host's: none of them is read back for another host.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "login/digest.h"
#include "web/cookie_store.h"
#include "web/url_parts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string response_headers = input.ConsumeRandomLengthString(4096);
  const std::string landing = input.ConsumeRemainingBytesAsString();

  // A fresh store for each input: the cookies are this response's alone.
  web::CookieStore store;
  const std::string service = "ptlogin2.example.com";
  store.FileResponseCookies(service, response_headers);
  const std::string cookies = store.CookieText(service);
  const std::string skey = web::CookieValue(cookies, "skey");
  FUZZ_CHECK(skey.find(';') == std::string::npos);
  if (!skey.empty()) FUZZ_CHECK(cookies.find("skey=" + skey) != std::string::npos);
  // A host the service's cookies were never filed for sees none of them,
  // unless a cookie named a domain both lie in.
  const std::string other = store.CookieText("social.example.org");
  FUZZ_CHECK(other.empty());

  // The word counts wherever it stands in the page's bytes, and only the
  // word: no other bytes decode to it.
  const bool signed_in = login::LandingPageSignedIn(landing);
  FUZZ_CHECK(signed_in == (landing.find("好友") != std::string::npos));
  return 0;
}
