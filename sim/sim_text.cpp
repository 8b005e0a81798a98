// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim_text.h"

#include <json-c/json.h>
#include <openssl/evp.h>

#include <cstdint>

namespace sim {

std::string Md5Raw(std::string_view data) {
  // Sized for the largest digest OpenSSL has; `size` then tells how many bytes were really
  // written.
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(data.data(), data.size(), digest, &size, EVP_md5(), nullptr) != 1) return "";
  return std::string(reinterpret_cast<char*>(digest), size);
}

std::string HexOf(std::string_view bytes, bool upper) {
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const char b : bytes) {
    // The cast matters where char is signed: byte 0xE4 must give indexes 14 and 4, not a negative
    // one.
    out += digits[static_cast<uint8_t>(b) >> 4];
    out += digits[static_cast<uint8_t>(b) & 15];
  }
  return out;
}

std::string PrintableBytes(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    const auto b = static_cast<uint8_t>(c);
    // 0x7F (DEL) is not printable, so it is escaped along with the control bytes; a TAB becomes
    // \x09.
    if (b >= 0x20 && b < 0x7F) {
      out += c;
    } else {
      out += "\\x" + HexOf(std::string_view(&c, 1), /*upper=*/true);
    }
  }
  return out;
}

std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string JsonString(const std::string& text) {
  json_object* s = json_object_new_string_len(text.data(), static_cast<int>(text.size()));
  // The returned text belongs to the json-c object, so it is copied into `out` before the object
  // is released.
  std::string out =
      json_object_to_json_string_ext(s, JSON_C_TO_STRING_PLAIN | JSON_C_TO_STRING_NOSLASHESCAPE);
  json_object_put(s);
  return out;
}

std::string JsonObject(const JsonMembers& members) {
  std::string out = "{";
  for (const auto& [key, value] : members) {
    // Anything beyond the opening brace means a member has been written, so a comma is due.
    if (out.size() > 1) out += ',';
    out += JsonString(key) + ':' + value;
  }
  return out + '}';
}

// Members left alone keep their places, and new ones are appended in the map's key order. Changing
// a:1, b:2 by b without a value and c to 3 gives a:1, c:3.
void ApplyMemberChanges(const MemberChanges& changes, JsonMembers& members) {
  for (const auto& [key, value] : changes) {
    auto it = members.begin();
    while (it != members.end() && it->first != key) ++it;
    if (!value) {
      // Removing a key that is not there does nothing.
      if (it != members.end()) members.erase(it);
    } else if (it != members.end()) {
      it->second = *value;
    } else {
      members.emplace_back(key, *value);
    }
  }
}

}  // namespace sim
