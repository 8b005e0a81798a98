// The reply of a cleaning and what the public cleaning's body may carry.
// Pure functions: no session, no window, no channel.
#pragma once

#include <string_view>

namespace friends {

// A cleaning succeeded when its decoded reply holds ":10" anywhere (the
// experience it earned, also inside a longer figure such as ":100").
struct CleaningReply {
  bool succeeded = false;
};
CleaningReply ParseCleaningReply(std::string_view reply_text);

// True for a text that stands as a plain whole number when written without
// quotes: "0", or an optional "-" and digits not starting with 0 ("-0"
// is no plain number). The
// public cleaning writes its coordinates so; anything else would make the
// body no JSON at all.
bool IsJsonWholeNumber(std::string_view text);

// True for a text that may stand between the quotes of a body value as it
// is: no quote, no backslash, no control byte.
bool IsPlainBodyText(std::string_view text);

}  // namespace friends
