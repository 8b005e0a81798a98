/*
 * Answers three stateless questions about a text: whether it marks a success, may stand unquoted
 * as a JSON whole number, or may stand unescaped between quotes.
 */
#include "friends/cleaning_reply.h"

#include <algorithm>

namespace friends {

CleaningReply ParseCleaningReply(std::string_view reply_text) {
  return {reply_text.find(":10") != std::string_view::npos};
}

bool IsJsonWholeNumber(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty()) return false;
  if (text.front() == '0') return text.size() == 1 && !negative;
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsPlainBodyText(std::string_view text) {
  return std::none_of(text.begin(), text.end(), [](char c) {
    // Without the cast, a signed char would make UTF-8 bytes from 0x80 up negative and reject them
    // as control bytes.
    return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
  });
}

}  // namespace friends
