// SPDX-License-Identifier: GPL-3.0-or-later
// Reading game replies over json-c with the game's own rules: a member that
// is missing reads as the number 0 (text "0"), an array element beyond the
// end reads as 0, and a member holding an array is written back to JSON
// text and parsed again to be read by index.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct json_object;

namespace protocol::json {

// One parsed JSON text, released with the object. A text that is not JSON
// gives an empty document whose members all read as missing.
class Document {
 public:
  Document() = default;
  explicit Document(std::string_view text);
  ~Document();
  Document(Document&& other) noexcept;
  Document& operator=(Document&& other) noexcept;
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  bool ok() const { return root_ != nullptr; }
  json_object* root() const { return root_; }

 private:
  json_object* root_ = nullptr;
};

// The member `key` of an object, or nullptr when `object` is no object or
// has no such member (a member holding null counts as missing too).
json_object* Member(json_object* object, const char* key);

// Several members of one object in one walk along its members, for
// objects read by several keys each in lists of thousands: `values[i]` gets
// what Member(object, keys[i]) would (nullptr for a key it lacks or holds
// null).
void Members(json_object* object, const char* const* keys, json_object** values, std::size_t count);
template <std::size_t N>
std::array<json_object*, N> Members(json_object* object, const std::array<const char*, N>& keys) {
  std::array<json_object*, N> values{};
  Members(object, keys.data(), values.data(), N);
  return values;
}

// The text of a value: a string's characters, a number's or literal's JSON
// text, an array's or object's compact JSON text; "0" for nullptr.
std::string Text(json_object* value);

// The serialized JSON form: a string with its quotes and escapes, other
// values as compact JSON; "0" for nullptr. Non-ASCII characters and "/"
// stay as they are.
std::string JsonText(json_object* value);

// True for a JSON number (whole or not).
bool IsNumber(json_object* value);
// True for a JSON string.
bool IsString(json_object* value);

// A value as a whole number: a JSON number as its value (a fraction
// truncated toward zero); anything else by the text-to-number reading of
// Text(value), so "12" reads as 12 and a text without leading digits, a
// literal, an array or an object as 0.
int64_t WholeNumber(json_object* value);

// Members of an object, with the missing-reads-as-0 rule.
inline std::string MemberText(json_object* object, const char* key) {
  return Text(Member(object, key));
}
inline std::string MemberJsonText(json_object* object, const char* key) {
  return JsonText(Member(object, key));
}
inline int64_t MemberWholeNumber(json_object* object, const char* key) {
  return WholeNumber(Member(object, key));
}

// The most elements a list of a reply is read for. The game's own list
// request asks for at most 99999 entries (the talent market's "num"); a
// list longer than that is no list the game sends, and each element read
// becomes a row and, in a scan, a visit of 4 s or more.
inline constexpr std::size_t kMostListElements = 99999;

// Elements of an array by index from 0; nullptr beyond the end or when
// `array` is no array.
std::size_t Length(json_object* array);
json_object* Element(json_object* array, std::size_t index);
inline std::string ElementText(json_object* array, std::size_t index) {
  return Text(Element(array, index));
}
inline int64_t ElementWholeNumber(json_object* array, std::size_t index) {
  return WholeNumber(Element(array, index));
}

}  // namespace protocol::json
