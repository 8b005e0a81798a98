// SPDX-License-Identifier: GPL-3.0-or-later
// The sign-in's digests and address. Expected digests are computed here
// straight from OpenSSL, step by step, over bytes written out by hand.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdio>
#include <string>

#include "login/digest.h"

namespace login {
namespace {

std::string RefRaw(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EXPECT_EQ(EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr), 1);
  return std::string(reinterpret_cast<char*>(digest), size);
}

std::string RefHex(const std::string& raw) {
  std::string out;
  char two[3];
  for (const unsigned char b : raw) {
    std::snprintf(two, sizeof two, "%02X", b);
    out += two;
  }
  return out;
}

std::string RefMd5_3(const std::string& bytes) { return RefHex(RefRaw(RefRaw(RefRaw(bytes)))); }

// Each text with the bytes the page script hashes for it: the low 8 bits of
// each character's UTF-16 code.
struct ScriptCase {
  const char* name;
  std::string text;
  std::string bytes;
};

const ScriptCase kScriptCases[] = {
    {"ascii", "practice", "practice"},
    {"empty", "", ""},
    {"chinese", "密码", "\xC6\x01"},  // U+5BC6 U+7801
    {"mixed", "a密1",
     std::string("a\xC6"
                 "1")},           // U+5BC6
    {"euro", "€", "\xAC"},        // U+20AC, in GBK
    {"outside_gbk", "x😀", "x?"},  // no GBK form: "?"
};

TEST(LoginDigestTest, Md5_3HashesTheRawDigestsOfTheScriptBytes) {
  for (const ScriptCase& c : kScriptCases) {
    EXPECT_EQ(ScriptBytes(c.text), c.bytes) << c.name;
    EXPECT_EQ(Md5_3(c.text), RefMd5_3(c.bytes)) << c.name;
    EXPECT_EQ(Md5(c.text), RefHex(RefRaw(c.bytes))) << c.name;
  }
  // The second and third rounds hash raw bytes, not hex text.
  EXPECT_NE(Md5_3("practice"), RefHex(RefRaw(RefHex(RefRaw(RefHex(RefRaw("practice")))))));
}

TEST(LoginDigestTest, LoginDigestUpperCasesTheCaptcha) {
  const std::string password_digest = RefMd5_3("practice");
  for (const char* captcha : {"ab3d", "AB3D", "Ab3D"}) {
    EXPECT_EQ(LoginDigest(password_digest, captcha), RefHex(RefRaw(password_digest + "AB3D")))
        << captcha;
  }
  EXPECT_EQ(LoginDigest(RefMd5_3("\xC6\x01"), "q7"), RefHex(RefRaw(RefMd5_3("\xC6\x01") + "Q7")));
}

// Exactly 32 bytes of local text, untrimmed, is a ready digest; anything
// else is trimmed and hashed.
TEST(LoginDigestTest, ThirtyTwoBytesAreTakenAsADigest) {
  const std::string a31(31, 'a'), a32(32, 'a'), a33(33, 'a');
  std::string hao16;
  for (int i = 0; i < 16; ++i) hao16 += "好";  // 16 × 2 GBK bytes, 48 UTF-8 bytes
  struct Case {
    const char* name;
    std::string box;
    std::string digest;
  };
  const Case cases[] = {
      {"31 bytes", a31, RefMd5_3(a31)},
      {"32 bytes", a32, a32},
      {"33 bytes", a33, RefMd5_3(a33)},
      {"32 GBK bytes of Chinese", hao16, hao16},
      {"32 with a leading blank", " " + a31, " " + a31},
      {"32 with trailing blanks", std::string(30, 'a') + "  ", std::string(30, 'a') + "  "},
      {"33 that trims to 32", " " + a32, RefMd5_3(a32)},
      {"blanks around", "  practice  ", RefMd5_3("practice")},
      {"empty", "", RefMd5_3("")},
  };
  for (const Case& c : cases) EXPECT_EQ(PasswordDigest(c.box), c.digest) << c.name;
}

TEST(LoginDigestTest, SignInUrlPairsInOrderWithOnlyTheRedirectEncoded) {
  EXPECT_EQ(SignInUrl("127.0.0.1:8080", "Social.example:81", "123456", "ABCDEF", "ab3d"),
            "http://127.0.0.1:8080/login?u=123456&p=ABCDEF&verifycode=ab3d&aid=15000102"
            "&u1=http%3A%2F%2FSocial.example%3A81%2Findex.php%3Fmod%3Dlogin%26adtag%3Dfrom_index"
            "&h=1&ptredirect=1&ptlang=2052&from_ui=1&dumy=&fp=loginerroralert");
  // Empty fields go out as they are.
  EXPECT_EQ(SignInUrl("h", "s", "", "", ""),
            "http://h/login?u=&p=&verifycode=&aid=15000102"
            "&u1=http%3A%2F%2Fs%2Findex.php%3Fmod%3Dlogin%26adtag%3Dfrom_index"
            "&h=1&ptredirect=1&ptlang=2052&from_ui=1&dumy=&fp=loginerroralert");
  EXPECT_EQ(EncodeRedirect("a-b_c.d~e%f g+h#"), "a-b_c.d~e%f g+h#");
}

TEST(LoginDigestTest, LandingPageCountsOnlyTheWordInUtf8) {
  EXPECT_TRUE(LandingPageSignedIn("<a>我的好友</a>"));
  EXPECT_TRUE(
      LandingPageSignedIn("\xFF\xFE"
                          "好友"));
  EXPECT_FALSE(LandingPageSignedIn("请先登录"));
  EXPECT_FALSE(LandingPageSignedIn("好 友"));
  EXPECT_FALSE(LandingPageSignedIn("\xBA\xC3\xD3\xD1"));  // 好友 in GBK bytes, not UTF-8
  EXPECT_FALSE(LandingPageSignedIn(""));
}

}  // namespace
}  // namespace login
