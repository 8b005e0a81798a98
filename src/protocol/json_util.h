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
#include <optional>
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

// The game's figures are 64-bit whole numbers. A reply may send one its
// types cannot hold: beyond int64, a fraction where a whole number stands,
// 1e308. Such a value is never shown as another number (json-c saturates
// a whole number past the ends of int64 at INT64_MAX as int64, and past
// uint64 at UINT64_MAX; WholeNumber reads them at the ends) and never
// enters arithmetic.
//
// The value as a whole number the game's types hold, or none: nullptr
// (missing) reads as 0; a JSON whole number within int64, INT64_MIN and
// the saturated values aside (json-c writes nothing of the text they came
// from); a JSON number with a fraction or an exponent only when its value
// is whole and below 2^53 (where every whole double is the number written);
// a string, or a literal, array or object, by the text-to-number reading of
// Text(value) unless its digits run past int64.
std::optional<int64_t> ExactWholeNumber(json_object* value);
inline std::optional<int64_t> MemberExactWholeNumber(json_object* object, const char* key) {
  return ExactWholeNumber(Member(object, key));
}

// What stands for a number the reply sent but json-c kept no text of (a
// whole number at or past the ends of int64 and uint64).
inline constexpr const char* kOutOfRange = "超出范围";

// A number member's text to show: plain decimal when ExactWholeNumber
// holds it; else the text the reply sent (a string as it stands, a number
// with a fraction or an exponent as written, a whole number between the
// ends of int64 and uint64); kOutOfRange for a whole number json-c
// saturated, whose digits are lost.
std::string ShownNumber(json_object* value);
// A member read "as text": a JSON number as ShownNumber gives it, anything
// else (a string above all) as Text gives it, as the reply wrote it.
std::string ShownText(json_object* value);

// Whether the value reads as a number above 0 (a mark): a JSON number by
// its sign and size, saturated or not; anything else by WholeNumber.
bool Positive(json_object* value);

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
