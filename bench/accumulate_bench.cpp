// SPDX-License-Identifier: GPL-3.0-or-later
// An accumulating reply of 20000 friends, read in pieces as a socket hands
// them over: what the channel does per read (00 bytes out, decode, look for
// the end marker) against decoding the whole reply once, interleaved in the
// same run. The ratio is what counts: it stays near 1 only while each byte
// is decoded and searched once, whatever the number of reads.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "platform/text.h"
#include "protocol/reply_text.h"

namespace {

using bench::Median;
using bench::Ms;

constexpr int kFriends = 20000;
constexpr int kRuns = 15;
constexpr double kGoal = 1.3;

// The bytes on the wire: a binary header, the UTF-8 JSON, "}" 05 06.
std::string Reply() {
  static const char* kNames[] = {"小明", "小红", "王大伟", "李秀英", "张建国", "刘丽娟"};
  std::string d;
  for (int i = 0; i < kFriends; ++i) {
    if (i > 0) d += ',';
    d += R"({"uin":)" + std::to_string(100000 + i) + R"(,"mz":")" + kNames[i % 6] +
         std::to_string(i) + R"(","s":)" + std::to_string(1 + i % 4) + R"(,"exp":)" +
         std::to_string(i * 37) + R"(,"coin":)" + std::to_string(i * 91) + R"(,"ts":)" +
         std::to_string(i % 3 == 0) + R"(,"es":)" + std::to_string(i % 7 == 0) + "}";
  }
  return std::string("\x01\x02\x00\x05\x00\x00\x00\x00", 8) + R"({"totalnum":)" +
         std::to_string(kFriends) + R"(,"d":[)" + d + "]}\x05\x06";
}

// Returns the decoded text so that nothing is optimised away and both ways
// can be compared.
std::string InReads(const std::string& reply, std::size_t read) {
  protocol::ChunkDecoder decoder;
  std::string text;
  for (std::size_t pos = 0; pos < reply.size(); pos += read) {
    if (protocol::AccumulateChunk(decoder, std::string_view(reply).substr(pos, read), text)) break;
  }
  return text;
}

std::string AtOnce(const std::string& reply) {
  std::string text = platform::Utf8ToGbk(protocol::WithoutZeroBytes(reply));
  if (text.find(std::string_view("}\x05\x06", 3)) == std::string::npos) text.clear();
  return text;
}

}  // namespace

int main() {
  const std::string reply = Reply();
  const std::string expected = AtOnce(reply);
  struct Way {
    const char* name;
    std::size_t read;
    std::vector<double> ms;
  };
  Way ways[] = {{"1 KB", 1024, {}}, {"64 KB", 64 * 1024, {}}};
  std::vector<double> once;
  bool same = !expected.empty();
  for (int run = 0; run < kRuns; ++run) {
    for (Way& way : ways) {
      auto start = std::chrono::steady_clock::now();
      const std::string text = InReads(reply, way.read);
      way.ms.push_back(Ms(start));
      same = same && text == expected;
    }
    auto start = std::chrono::steady_clock::now();
    same = same && AtOnce(reply) == expected;
    once.push_back(Ms(start));
  }
  const double reference = Median(once);
  std::printf("reply of %d friends: %zu bytes; decoding once: %.2f ms\n", kFriends, reply.size(),
              reference);
  if (!same) {
    std::printf("the reads decoded to another text than the whole: the figures are void\n");
    return 2;
  }
  bool met = true;
  for (const Way& way : ways) {
    const double ratio = Median(way.ms) / reference;
    met = met && ratio <= kGoal;
    std::printf("accumulate: %.2f x decoding once (%d friends, %s reads) [goal <= %.1f]\n", ratio,
                kFriends, way.name, kGoal);
  }
  return met ? 0 : 1;
}
