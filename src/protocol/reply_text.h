// SPDX-License-Identifier: GPL-3.0-or-later
// The text idioms every reply handler starts from.
#pragma once

#include <string>
#include <string_view>

namespace protocol {

// The JSON text in a decoded reply: from its first "{" to its last "}";
// empty when there is no such pair in that order.
std::string CutJson(std::string_view text);

// Removes every 00 byte.
std::string WithoutZeroBytes(std::string_view bytes);

// Decodes a reply that arrives in pieces, each byte once: Utf8ToGbk of the
// pieces one after another gives exactly Utf8ToGbk of the whole. A piece
// may end inside a character; the bytes of that unfinished character are
// held back until the next piece tells whether it completes or breaks.
class ChunkDecoder {
 public:
  // Appends the text of `bytes` (00 bytes already removed) to `text`.
  void Append(std::string_view bytes, std::string& text);
  // The reply ends here: bytes still held back are decoded as they stand
  // (an unfinished character gives one "?") and appended to `text`.
  void Finish(std::string& text);
  void Reset() { held_.clear(); }

 private:
  std::string held_;  // at most 3 bytes: a proper prefix of a character
};

// One read of an accumulating reply: removes its 00 bytes, decodes it onto
// `text` and tells whether `text` now holds the end marker ("}" 05 06).
// Only the new text is searched (from two bytes before it, for a marker cut
// between reads), so a reply of n reads costs its length, not n times it.
// Once the marker is there the decoder is finished onto `text`.
bool AccumulateChunk(ChunkDecoder& decoder, std::string_view bytes, std::string& text);

// How many bytes at the end of `bytes` are a proper prefix of a well-formed
// UTF-8 sequence (0 to 3): the part whose decoding depends on what follows.
std::size_t UnfinishedUtf8Tail(std::string_view bytes);

}  // namespace protocol
