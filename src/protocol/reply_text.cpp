#include "protocol/reply_text.h"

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

}  // namespace protocol
