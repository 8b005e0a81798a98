// SPDX-License-Identifier: GPL-3.0-or-later
// A reply decoded piece by piece, as the accumulating channels decode it,
// must read exactly as the whole reply decoded at once, wherever the pieces
// are cut: inside a character, inside a broken sequence, inside the end
// marker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"
#include "protocol/reply_text.h"

namespace {

std::string Hex(const std::string& bytes) {
  static const char* kDigits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
    out += ' ';
  }
  return out;
}

std::string Decoded(const std::vector<std::string>& pieces) {
  protocol::ChunkDecoder decoder;
  std::string text;
  for (const std::string& piece : pieces) decoder.Append(piece, text);
  decoder.Finish(text);
  return text;
}

TEST(ChunkDecoder, EveryCutReadsAsTheWholeDecodedAtOnce) {
  const std::string cases[] = {
      "{\"mz\":\"好友甲\"}\x05\x06",            // three-byte characters, the end marker
      "\xC2\xA7\xC3\xA9 \xE2\x82\xAC",          // two-byte characters, the euro sign
      "a\xF0\x9F\x98\x80z",                     // four bytes, no GBK form: one "?"
      "\xE5\xA5",                               // truncated at the very end
      "\xF0\x9F\x98",                           // three of four bytes, then nothing
      "\xE5\xA5x\xE5",                          // truncated, then ASCII, then a lone lead
      "\xE0\x80\xAF",                           // overlong: each byte is its own "?"
      "\xED\xA0\x80",                           // a surrogate
      "\xF4\x90\x80\x80",                       // above U+10FFFF
      "\xF0\x8F\xBF\xBF",                       // overlong four-byte form
      "\x80\xFF\xC3\xE5\xA5\xBD",               // stray trail, FF, a broken lead before 好
      "\xC3\xC3\xA9",                           // a lead broken by another lead
      "\xBF\xBF\xBF\xBF",                       // continuation bytes alone
      "}\x05\x06\xE5",                          // an unfinished character after the end
  };
  for (const std::string& whole : cases) {
    SCOPED_TRACE(Hex(whole));
    const std::string expected = platform::Utf8ToGbk(whole);
    EXPECT_EQ(Decoded({whole}), expected);
    for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
      EXPECT_EQ(Decoded({whole.substr(0, cut), whole.substr(cut)}), expected) << "cut at " << cut;
    }
    std::vector<std::string> bytes;
    for (char c : whole) bytes.emplace_back(1, c);
    EXPECT_EQ(Decoded(bytes), expected) << "a byte at a time";
  }
}

// The end marker is reported by the read that completes it, wherever the
// reads cut it and whatever 00 bytes lie between its bytes.
TEST(AccumulateChunk, TheReadThatCompletesTheEndMarkerEndsTheReply) {
  const std::string cases[] = {
      std::string("\x01\x02{\"mz\":\"好\"}\x05\x06", 16),
      std::string("{\"a\":1}\0\x05\0\x06", 11),
      std::string("{\"a\":\"}\x05\"}\x05\x06", 12),  // a "}" 05 without 06 first
  };
  for (const std::string& reply : cases) {
    SCOPED_TRACE(Hex(reply));
    for (std::size_t cut = 1; cut < reply.size(); ++cut) {
      protocol::ChunkDecoder decoder;
      std::string text;
      EXPECT_FALSE(protocol::AccumulateChunk(decoder, reply.substr(0, cut), text)) << cut;
      EXPECT_TRUE(protocol::AccumulateChunk(decoder, reply.substr(cut), text)) << cut;
      EXPECT_EQ(text, platform::Utf8ToGbk(protocol::WithoutZeroBytes(reply)));
    }
  }
}

TEST(ChunkDecoder, HoldsBackOnlyAnUnfinishedCharacter) {
  struct Case {
    std::string bytes;
    std::size_t tail;
  };
  const Case cases[] = {
      {"abc", 0},         {"\xE5", 1},         {"\xE5\xA5", 2},     {"\xE5\xA5\xBD", 0},
      {"\xF0\x9F\x98", 3}, {"\xE0\x80", 0},    {"\xED\xA0", 0},     {"\xF4\x90", 0},
      {"\xC3", 1},        {"\x80\x80\x80", 0}, {"\xFF", 0},         {"", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(protocol::UnfinishedUtf8Tail(c.bytes), c.tail) << Hex(c.bytes);
  }
}

}  // namespace
