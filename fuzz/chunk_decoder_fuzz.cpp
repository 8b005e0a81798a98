// SPDX-License-Identifier: GPL-3.0-or-later
// A game reply arrives in pieces cut anywhere, inside a character or the
// end marker. Decoded piece by piece it must read exactly as the whole
// decoded at once, and the accumulating read must find the end marker
// ("}" 05 06) after the same piece the whole text first holds it in.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "platform/text.h"
#include "protocol/reply_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  // The cuts come first, the reply's bytes are the rest.
  std::vector<std::size_t> cuts;
  const int pieces = input.ConsumeIntegralInRange<int>(0, 16);
  for (int i = 0; i < pieces; ++i) cuts.push_back(input.ConsumeIntegralInRange<std::size_t>(0, 64));
  const std::string whole = protocol::WithoutZeroBytes(input.ConsumeRemainingBytesAsString());

  std::vector<std::string> parts;
  std::size_t at = 0;
  for (const std::size_t length : cuts) {
    if (at >= whole.size()) break;
    parts.push_back(whole.substr(at, length));
    at += parts.back().size();
  }
  if (at < whole.size()) parts.push_back(whole.substr(at));

  // Piece by piece against the whole, decoded once.
  protocol::ChunkDecoder decoder;
  std::string text;
  for (const std::string& part : parts) decoder.Append(part, text);
  decoder.Finish(text);
  FUZZ_CHECK(text == platform::Utf8ToGbk(whole));

  // The accumulating read: it stops at the first piece after which the
  // decoded text so far holds the marker, and what it holds then is that
  // text, finished.
  protocol::ChunkDecoder accumulating;
  std::string collected;
  std::string received;
  for (const std::string& part : parts) {
    received += part;
    const bool ended = protocol::AccumulateChunk(accumulating, part, collected);
    protocol::ChunkDecoder fresh;
    std::string so_far;
    fresh.Append(received, so_far);
    const bool holds_marker = so_far.find(std::string("}\x05\x06", 3)) != std::string::npos;
    FUZZ_CHECK(ended == holds_marker);
    if (ended) {
      fresh.Finish(so_far);
      FUZZ_CHECK(collected == so_far);
      break;
    }
  }
  return 0;
}
