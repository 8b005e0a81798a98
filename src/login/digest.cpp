// SPDX-License-Identifier: GPL-3.0-or-later
#include "login/digest.h"

#include "platform/md5.h"
#include "platform/text.h"

namespace login {

// Builds the digests and addresses of a sign-in and checks the page that follows it. A password
// goes through PasswordDigest, its result and the captcha through LoginDigest, and that result
// into SignInUrl. Text is reduced to one byte per character before hashing, so non-ASCII input
// hashes differently from its UTF-8 or GBK bytes.
std::string ScriptBytes(std::string_view utf8) {
  const std::string text = platform::Utf8ToGbk(utf8);
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    // GBK has nothing outside the BMP, so every character here is one
    // UTF-16 unit.
    bytes.push_back(static_cast<char>(platform::NextCodePoint(text, i) & 0xFF));
  }
  return bytes;
}

std::string Md5(std::string_view text) { return platform::Md5HexUpper(ScriptBytes(text)); }

std::string Md5_3(std::string_view text) {
  return platform::Md5HexUpper(platform::Md5Raw(platform::Md5Raw(ScriptBytes(text))));
}

std::string PasswordDigest(std::string_view password_box) {
  // Md5_3 yields 32 characters, so a digest put back into the box comes through unchanged instead
  // of being hashed again.
  if (platform::GbkLength(password_box) == 32) return std::string(password_box);
  return Md5_3(platform::TrimBlanks(password_box));
}

std::string LoginDigest(std::string_view password_digest, std::string_view captcha) {
  // The order matters: captcha "ab3k" is hashed as the digest followed by "AB3K".
  return Md5(std::string(password_digest) + platform::AsciiUpper(captcha));
}

std::string LandingPageUrl(std::string_view social_site_host) {
  return "http://" + std::string(social_site_host) + "/index.php?mod=login&adtag=from_index";
}

std::string EncodeRedirect(std::string_view url) {
  std::string out;
  for (const char c : url) {
    switch (c) {
      case ':':
        out += "%3A";
        break;
      case '/':
        out += "%2F";
        break;
      case '?':
        out += "%3F";
        break;
      case '=':
        out += "%3D";
        break;
      case '&':
        out += "%26";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string TypedQueryValue(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : platform::ToGbkBytes(text)) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      out += c;
    } else {
      out += '%';
      // Without the unsigned cast a byte from 0x80 up could give a negative index; "#" (0x23)
      // becomes "%23".
      out += kHex[static_cast<unsigned char>(c) >> 4];
      out += kHex[static_cast<unsigned char>(c) & 15];
    }
  }
  return out;
}

std::string SignInUrl(std::string_view login_service_host, std::string_view social_site_host,
                      std::string_view qq, std::string_view login_digest,
                      std::string_view captcha) {
  std::string url = "http://" + std::string(login_service_host) + "/login?";
  url += "u=" + TypedQueryValue(qq);
  url += "&p=" + std::string(login_digest);
  url += "&verifycode=" + TypedQueryValue(captcha);
  url += "&aid=15000102";
  // The landing address has a query of its own; unencoded, its "&adtag" would start a new pair of
  // the outer query.
  url += "&u1=" + EncodeRedirect(LandingPageUrl(social_site_host));
  url += "&h=1&ptredirect=1&ptlang=2052&from_ui=1&dumy=&fp=loginerroralert";
  return url;
}

bool LandingPageSignedIn(std::string_view reply) {
  return platform::Utf8ToGbk(reply).find("好友") != std::string::npos;
}

}  // namespace login
