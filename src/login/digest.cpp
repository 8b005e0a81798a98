// SPDX-License-Identifier: GPL-3.0-or-later
#include "login/digest.h"

#include "platform/md5.h"
#include "platform/text.h"
#include "platform/wipe.h"

namespace login {

// What is hashed here is a password or a digest that signs in: every copy
// made on the way is wiped once it has served (platform/wipe.h), and each
// is made at its full size at once, so that no growing copy leaves a freed
// shorter one behind.

std::string ScriptBytes(std::string_view utf8) {
  std::string text = platform::Utf8ToGbk(utf8);
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    // GBK has nothing outside the BMP, so every character here is one
    // UTF-16 unit.
    bytes.push_back(static_cast<char>(platform::NextCodePoint(text, i) & 0xFF));
  }
  platform::Wipe(text);
  return bytes;
}

std::string Md5(std::string_view text) {
  std::string bytes = ScriptBytes(text);
  std::string digest = platform::Md5HexUpper(bytes);
  platform::Wipe(bytes);
  return digest;
}

std::string Md5_3(std::string_view text) {
  std::string bytes = ScriptBytes(text);
  std::string first = platform::Md5Raw(bytes);
  std::string second = platform::Md5Raw(first);
  std::string digest = platform::Md5HexUpper(second);
  platform::Wipe(bytes);
  platform::Wipe(first);
  platform::Wipe(second);
  return digest;
}

std::string PasswordDigest(std::string_view password_box) {
  if (platform::GbkLength(password_box) == 32) return std::string(password_box);
  std::string password = platform::TrimBlanks(password_box);
  std::string digest = Md5_3(password);
  platform::Wipe(password);
  return digest;
}

std::string LoginDigest(std::string_view password_digest, std::string_view captcha) {
  std::string text;
  text.reserve(password_digest.size() + captcha.size());
  text.append(password_digest);
  for (const char c : captcha) text.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c);
  std::string digest = Md5(text);
  platform::Wipe(text);
  return digest;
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
  // The URL carries the login digest: it is made in one buffer of its full
  // size, so no shorter copy of it is freed on the way (the caller wipes
  // the URL once the request is made).
  const std::string user = TypedQueryValue(qq);
  const std::string code = TypedQueryValue(captcha);
  const std::string landing = EncodeRedirect(LandingPageUrl(social_site_host));
  constexpr std::string_view kTail = "&h=1&ptredirect=1&ptlang=2052&from_ui=1&dumy=&fp=loginerroralert";
  std::string url;
  url.reserve(64 + login_service_host.size() + user.size() + login_digest.size() + code.size() +
              landing.size() + kTail.size());
  url.append("http://").append(login_service_host).append("/login?");
  url.append("u=").append(user);
  url.append("&p=").append(login_digest);
  url.append("&verifycode=").append(code);
  url.append("&aid=15000102");
  url.append("&u1=").append(landing);
  url.append(kTail);
  return url;
}

bool LandingPageSignedIn(std::string_view reply) {
  return platform::Utf8ToGbk(reply).find("好友") != std::string::npos;
}

}  // namespace login
