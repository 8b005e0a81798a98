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

}  // namespace protocol
