// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/packet_frame.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

// 32 characters long. The signature cases count on that: dropping 7 leaves 25, and even a last
// digit of 9 leaves some of the key to hash.
const std::string kKey = "ladlewise-practice-signing-key-1";

// An MD5 computed here, not by the code under test.
std::string LowerHexMd5(const std::string& data) {
  // Large enough for whichever digest OpenSSL computes; for MD5 length comes back as 16, which
  // makes 32 hex characters.
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr);
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    out.push_back(hex[digest[i] >> 4]);
    out.push_back(hex[digest[i] & 15]);
  }
  return out;
}

// Takes ints so that values above 0x7F can be listed without a narrowing error, and appends them
// one by one so that a zero byte does not end the string.
std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

// The own refresh for QQ 123456789 with a 10-character session key.
protocol::FrameInput WorkedExample() {
  protocol::FrameInput in;
  in.service = 1;
  in.command = 2;
  in.site = 2;
  in.body = R"({"id":1,"cid":1,"qq":"123456789"})";
  in.qq = "123456789";
  in.session_key = "@AbCdEfGhI";
  in.signing_key = kKey;
  in.timestamp = 0x4C884900;  // 1284000000: its decimal text ends in 0
  return in;
}

TEST(PacketFrame, WorkedExampleByteForByte) {
  const protocol::FrameInput in = WorkedExample();

  // The 32-byte header. The QQ number 123456789 is 07 5B CD 15 at offset 14, and the last byte,
  // 0x0A, is the session key's length. The byte at offset 27 is 0x53, or 83: what follows offset
  // 29, which is 2 + 10 + 4 + 32 + 33 + 2.
  std::string expected = Bytes({0x03, 0x04, 0x01, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00,
                                0x00, 0x00, 0x01, 0x07, 0x5B, 0xCD, 0x15, 0x00, 0x00, 0x00, 0x00,
                                0x02, 0x00, 0x00, 0x00, 0x00, 0x53, 0x00, 0x00, 0x00, 0x0A});
  expected += "@AbCdEfGhI";
  expected += Bytes({0x4C, 0x88, 0x49, 0x00});
  expected += LowerHexMd5("1284000000" + kKey);
  // The body spelled out as bytes, so the expectation does not lean on the literal in
  // WorkedExample.
  expected += Bytes({0x7B, 0x22, 0x69, 0x64, 0x22, 0x3A, 0x31, 0x2C, 0x22, 0x63, 0x69,
                     0x64, 0x22, 0x3A, 0x31, 0x2C, 0x22, 0x71, 0x71, 0x22, 0x3A, 0x22,
                     0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x22, 0x7D});
  expected += Bytes({0x05, 0x06});

  const std::string frame = protocol::BuildFrame(in);
  // 32 header, 10 session key, 4 timestamp, 32 signature, 33 body and 2 trailer bytes.
  ASSERT_EQ(frame.size(), 113u);
  EXPECT_EQ(frame, expected);
}

// The signature is the MD5 of the timestamp's decimal digits followed by the key less its first d
// characters, d being the last digit. So 1284000007 drops 7 and -17 signs "17" and drops 7 as
// well. The smallest int64_t is here because its magnitude does not fit the type, so simply
// negating it would overflow.
TEST(PacketFrame, SignatureDropsAsManyKeyCharactersAsTheLastDigit) {
  struct Case {
    int64_t ts;
    std::string hashed;
  };
  const Case cases[] = {
      {1284000000, "1284000000" + kKey},
      {1284000007, "1284000007" + kKey.substr(7)},  // the last 25 characters
      {9, "9" + kKey.substr(9)},
      {-17, "17" + kKey.substr(7)},  // a negative moment signs its magnitude
      {std::numeric_limits<int64_t>::min(), "9223372036854775808" + kKey.substr(8)},
  };
  for (const Case& c : cases) {
    const std::string signature = protocol::RequestSignature(c.ts, kKey);
    EXPECT_EQ(signature, LowerHexMd5(c.hashed)) << c.ts;
    EXPECT_EQ(signature.size(), 32u);
  }
}

// 2147483648 and 4294967295 lie beyond a signed 32-bit integer but must still go out whole. Text
// that is no number becomes four zero bytes, not a missing field, so later offsets do not move.
TEST(PacketFrame, QqNumberIsAnUnsigned32BitField) {
  struct Case {
    std::string qq;
    std::string bytes;
  };
  const Case cases[] = {
      {"123456", Bytes({0x00, 0x01, 0xE2, 0x40})},
      {"4294967295", Bytes({0xFF, 0xFF, 0xFF, 0xFF})},
      {"2147483648", Bytes({0x80, 0x00, 0x00, 0x00})},
      {"我的", Bytes({0, 0, 0, 0})},  // the text before a login is no number
  };
  for (const Case& c : cases) {
    protocol::FrameInput in;
    in.service = 1;
    in.command = 5;
    in.site = 1;
    in.body = "{}";
    in.qq = c.qq;
    in.session_key = "0123456789";
    in.signing_key = kKey;
    in.timestamp = 1700000000;
    const std::string frame = protocol::BuildFrame(in);
    EXPECT_EQ(frame.substr(14, 4), c.bytes) << c.qq;
  }
}

TEST(PacketFrame, LengthByteCountsKeyTimestampSignatureBodyAndTrailer) {
  for (const std::string& body : {std::string("{}"), std::string(R"({"a":1,"b":"xyz"})")}) {
    protocol::FrameInput in;
    in.body = body;
    in.qq = "1";
    in.session_key = "0123456789";
    in.signing_key = kKey;
    in.timestamp = 1700000001;
    const std::string frame = protocol::BuildFrame(in);
    // The 50 is 2 header bytes after offset 29, 10 of session key, 4 of timestamp, 32 of signature
    // and 2 of trailer; the bodies of 2 and 17 bytes give 52 and 67. The cast matters where char
    // is signed, since a length above 127 would read as negative.
    EXPECT_EQ(static_cast<unsigned char>(frame[27]), 50 + body.size());
    EXPECT_EQ(frame.size() - 30, static_cast<unsigned char>(frame[27]));
    EXPECT_EQ(frame.substr(frame.size() - 2), Bytes({0x05, 0x06}));
  }
}

TEST(PacketFrame, EmptySessionKeyInsertsNothing) {
  protocol::FrameInput in;
  in.body = "{}";
  in.qq = "1";
  in.signing_key = kKey;
  in.timestamp = 1700000001;
  const std::string frame = protocol::BuildFrame(in);
  EXPECT_EQ(frame.size(), 32u + 4 + 32 + 2 + 2);
  // The two header bytes are still counted when the key is empty: 42 here, in a frame of 72.
  EXPECT_EQ(static_cast<unsigned char>(frame[27]), 4 + 32 + 2 + 2 + 2);
}

TEST(PacketFrame, WithoutADigestTheFrameCarriesNoSignatureAndCountsWhatIsThere) {
  const protocol::FrameInput in = WorkedExample();
  const std::string signed_frame = protocol::BuildFrame(in);
  const std::string unsigned_frame = protocol::AssembleFrame(in, "");

  ASSERT_EQ(unsigned_frame.size(), signed_frame.size() - 32);
  EXPECT_EQ(static_cast<unsigned char>(unsigned_frame[27]), 83 - 32);
  // Everything but the signature and the length byte is unchanged.
  EXPECT_EQ(unsigned_frame.substr(0, 27), signed_frame.substr(0, 27));
  // These 18 bytes are the last 4 of the header, the 10 of the session key and the 4 of the
  // timestamp. The signature would stand at offset 46, so the unsigned frame's body starts there
  // and the signed one's at 78.
  EXPECT_EQ(unsigned_frame.substr(28, 18), signed_frame.substr(28, 18));
  EXPECT_EQ(unsigned_frame.substr(46), signed_frame.substr(78));
}

// The body is 308 bytes, so the tail would be 358, more than one byte can count. An empty string
// comes back instead of a frame whose length has wrapped round; callers have to check for it.
TEST(PacketFrame, TailTooLongForTheLengthByteGivesNoFrame) {
  protocol::FrameInput in;
  in.body = "{\"x\":\"" + std::string(300, 'a') + "\"}";
  in.qq = "1";
  in.session_key = "0123456789";
  in.signing_key = kKey;
  in.timestamp = 1700000001;
  EXPECT_TRUE(protocol::BuildFrame(in).empty());
}

}  // namespace
