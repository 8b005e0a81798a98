// SPDX-License-Identifier: GPL-3.0-or-later
// Internal: the practice world's own text helpers, shared by its files (the
// world keeps its code independent of the client's, so these are not the
// client's platform helpers).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sim {

// The 16 raw bytes of MD5 over `data`; "" when the digest fails.
std::string Md5Raw(std::string_view data);

// Two hex digits per byte, in lower or upper case.
std::string HexOf(std::string_view bytes, bool upper);

// Bytes as a readable text for a violation's reason: printable ASCII as it
// is, every other byte as \xNN.
std::string PrintableBytes(std::string_view bytes);

// ASCII letters in upper case, every other byte as it is.
std::string AsciiUpper(std::string_view text);

// A JSON string literal for a UTF-8 text, escaped by json-c: a TAB becomes
// \t, which is what the client splits "epl" and "td" at; "/" and
// non-ASCII characters stay as they are.
std::string JsonString(const std::string& text);

// A JSON object of members in the order given; each value is JSON text
// already (a number, or a JsonString).
using JsonMembers = std::vector<std::pair<std::string, std::string>>;
std::string JsonObject(const JsonMembers& members);

// A scenario's changes to the members a reply renders: a key with a value
// replaces that member's value (or adds the member at the end), a key
// without one removes the member.
using MemberChanges = std::map<std::string, std::optional<std::string>>;
void ApplyMemberChanges(const MemberChanges& changes, JsonMembers& members);

}  // namespace sim
