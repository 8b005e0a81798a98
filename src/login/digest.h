// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of one sign-in attempt: the password and login digests of the
// login service's page script, and the sign-in address.
#pragma once

#include <string>
#include <string_view>

namespace login {

// The bytes the page script hashes for a text: one byte per character, the
// low 8 bits of its UTF-16 code. The text is first taken to the local code
// page's repertoire, as the password box would hold it: a character GBK
// lacks counts as "?".
std::string ScriptBytes(std::string_view utf8);

// 32 upper-case hex digits of MD5 over ScriptBytes(text).
std::string Md5(std::string_view text);
// MD5 of the raw digest of the raw digest of ScriptBytes(text), upper-case
// hex: the second and third rounds hash the 16 raw bytes, not the hex text.
std::string Md5_3(std::string_view text);

// The password box holds either a ready digest (a saved account fills it
// in) or a password: exactly 32 bytes of local text, untrimmed, is taken as
// it stands; anything else is trimmed and hashed with Md5_3.
std::string PasswordDigest(std::string_view password_box);

// Md5 of the password digest followed by the captcha in upper case (the
// captcha travels as typed; only the digest sees it upper-cased).
std::string LoginDigest(std::string_view password_digest, std::string_view captcha);

// The landing page on the social site that tells whether a sign-in took.
std::string LandingPageUrl(std::string_view social_site_host);

// ":" "/" "?" "=" "&" percent-encoded, every other character as it is.
std::string EncodeRedirect(std::string_view url);

// A typed text as a query value that libcurl sends as it stands: letters
// and digits unchanged (all that the QQ and captcha boxes accept), every
// other byte of its local (GBK) form percent-encoded, so that a "#", a
// blank or a character outside ASCII can neither cut the query, nor stop
// it being sent, nor travel as UTF-8.
std::string TypedQueryValue(std::string_view text);

// "http://" + host + "/login?" and the sign-in's query pairs in the order
// the service reads them; u1 (the landing page) is percent-encoded, and so
// is anything but letters and digits in u and verifycode.
std::string SignInUrl(std::string_view login_service_host, std::string_view social_site_host,
                      std::string_view qq, std::string_view login_digest, std::string_view captcha);

// Whether a landing-page reply (UTF-8 bytes) shows a signed-in user.
bool LandingPageSignedIn(std::string_view reply);

}  // namespace login
