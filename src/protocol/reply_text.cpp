// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/reply_text.h"

#include "platform/text.h"

namespace protocol {

std::string CutJson(std::string_view text) {
  const std::size_t first = text.find('{');
  const std::size_t last = text.rfind('}');
  if (first == std::string_view::npos || last == std::string_view::npos || last < first) return {};
  return std::string(text.substr(first, last - first + 1));
}

std::string WithoutZeroBytes(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    if (c != '\0') out.push_back(c);
  }
  return out;
}

std::size_t UnfinishedUtf8Tail(std::string_view bytes) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const auto is_trail = [](unsigned char b) { return b >= 0x80 && b <= 0xBF; };
  // The last byte that is not a continuation byte: a character's start. A
  // continuation byte never continues anything after it, so the decoding of
  // everything before that start is final.
  std::size_t start = bytes.size();
  for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
    if (!is_trail(at(bytes.size() - back))) {
      start = bytes.size() - back;
      break;
    }
  }
  if (start == bytes.size()) return 0;
  const unsigned char lead = at(start);
  std::size_t length;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the 2nd byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;  // ASCII, or a byte that never starts a character
  }
  const std::size_t have = bytes.size() - start;
  if (have >= length) return 0;  // complete
  // A second byte out of range has already broken the sequence: its "?" is
  // settled whatever follows.
  if (have >= 2 && (at(start + 1) < low || at(start + 1) > high)) return 0;
  return have;
}

// The held bytes start a character of the whole reply (the byte before
// them ended one, see UnfinishedUtf8Tail), so decoding from them on gives
// what the whole would give from there.
void ChunkDecoder::Append(std::string_view bytes, std::string& text) {
  std::string joined;
  if (!held_.empty()) {
    joined = held_ + std::string(bytes);
    bytes = joined;
  }
  const std::size_t tail = UnfinishedUtf8Tail(bytes);
  text += platform::Utf8ToGbk(bytes.substr(0, bytes.size() - tail));
  held_.assign(bytes.substr(bytes.size() - tail));
}

bool AccumulateChunk(ChunkDecoder& decoder, std::string_view bytes, std::string& text) {
  static constexpr std::string_view kEndMarker("}\x05\x06", 3);
  // `text` held no marker before this read, so one can only end in the new
  // text. Decoding keeps ASCII as it is, so the marker stands in the text
  // where the bytes hold it.
  const std::size_t from = text.size() < 2 ? 0 : text.size() - 2;
  decoder.Append(WithoutZeroBytes(bytes), text);
  if (text.find(kEndMarker, from) == std::string::npos) return false;
  decoder.Finish(text);  // an unfinished character after the end
  return true;
}

void ChunkDecoder::Finish(std::string& text) {
  text += platform::Utf8ToGbk(held_);
  held_.clear();
}

}  // namespace protocol
