// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/md5.h"

#include <gtest/gtest.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <string>

#include "web/transfer.h"

namespace platform {
namespace {

// First in the file: a run of the whole binary in one process would
// otherwise have set libcrypto up through a digest before libcurl did.
TEST(Md5Test, LibcurlsSetUpLoadsNoErrorTextsAndDigestsStillWork) {
  web::SetUpLibcurl();
  // libcurl asks OpenSSL for every library's error texts; the tables would
  // hold this one.
  EXPECT_EQ(ERR_reason_error_string(ERR_PACK(ERR_LIB_EVP, 0, EVP_R_DIFFERENT_KEY_TYPES)), nullptr);
  EXPECT_EQ(Md5HexUpper("abc"), "900150983CD24FB0D6963F7D28E17F72");
}

// The test suite of RFC 1321, appendix A.5, with the digests in upper case.
TEST(Md5Test, Rfc1321Suite) {
  struct Case {
    std::string in;
    std::string hex;
  };
  const Case cases[] = {
      {"", "D41D8CD98F00B204E9800998ECF8427E"},
      {"a", "0CC175B9C0F1B6A831C399E269772661"},
      {"abc", "900150983CD24FB0D6963F7D28E17F72"},
      {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
      {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "D174AB98D277D9F5A5611C2C9F419D9F"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57EDF4A22BE3C955AC49DA2E2107B67A"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Md5HexUpper(c.in), c.hex) << '"' << c.in << '"';
  }
}

TEST(Md5Test, RawDigestIsTheSixteenBytesTheHexSpells) {
  const std::string raw = Md5Raw("abc");
  const std::string want = "\x90\x01\x50\x98\x3C\xD2\x4F\xB0\xD6\x96\x3F\x7D\x28\xE1\x7F\x72";
  EXPECT_EQ(raw, want);
}

TEST(Md5Test, HashesEveryByteIncludingZeroAndHighBytes) {
  // MD5 of the three bytes 00 FF 80: a digest over a C string or a signed
  // char mishap would differ.
  EXPECT_EQ(Md5HexUpper(std::string("\x00\xFF\x80", 3)), "4FD64CB80C3F86E1E9D0F559AF8B370F");
}

}  // namespace
}  // namespace platform
