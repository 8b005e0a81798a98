// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/json_util.h"

#include <json-c/json.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/text.h"

namespace protocol::json {

namespace {
constexpr int kCompact = JSON_C_TO_STRING_PLAIN | JSON_C_TO_STRING_NOSLASHESCAPE;
}

Document::Document(std::string_view text) {
  json_tokener* tokener = json_tokener_new();
  if (tokener == nullptr) return;
  // The text is read where it stands (a friend list reply is hundreds of
  // kilobytes), then a terminating NUL: without it a text that is a bare
  // number ("0") leaves the tokener waiting for more digits.
  json_object* parsed = json_tokener_parse_ex(tokener, text.empty() ? "" : text.data(),
                                              static_cast<int>(text.size()));
  if (parsed == nullptr && json_tokener_get_error(tokener) == json_tokener_continue) {
    parsed = json_tokener_parse_ex(tokener, "", 1);
  }
  // An incomplete text ("[1,2") leaves the tokener waiting for more: that
  // is no JSON either.
  if (json_tokener_get_error(tokener) == json_tokener_success) {
    root_ = parsed;
  } else {
    json_object_put(parsed);
  }
  json_tokener_free(tokener);
}

Document::~Document() { json_object_put(root_); }

Document::Document(Document&& other) noexcept : root_(other.root_) { other.root_ = nullptr; }

Document& Document::operator=(Document&& other) noexcept {
  if (this != &other) {
    json_object_put(root_);
    root_ = other.root_;
    other.root_ = nullptr;
  }
  return *this;
}

json_object* Member(json_object* object, const char* key) {
  if (object == nullptr || !json_object_is_type(object, json_type_object)) return nullptr;
  json_object* value = nullptr;
  if (!json_object_object_get_ex(object, key, &value)) return nullptr;
  return value;
}

// A tree of thousands of objects spans megabytes: a lookup per key reads a
// hash slot and a key apart from the members, a walk reads each member
// once. The parser keeps one entry per key (a repeated key replaces the
// value), so the walk finds what a lookup would.
void Members(json_object* object, const char* const* keys, json_object** values,
             std::size_t count) {
  std::fill(values, values + count, nullptr);
  if (object == nullptr || !json_object_is_type(object, json_type_object)) return;
  for (const lh_entry* entry = json_object_get_object(object)->head; entry != nullptr;
       entry = entry->next) {
    const char* key = static_cast<const char*>(lh_entry_k(entry));
    for (std::size_t i = 0; i < count; ++i) {
      if (key[0] == keys[i][0] && std::strcmp(key, keys[i]) == 0) {
        values[i] = static_cast<json_object*>(lh_entry_v(entry));
        break;
      }
    }
  }
}

// A "\u" escape in the reply can name any character, 00 and those GBK
// lacks included, long after the channel decoded the bytes: what the
// parser hands out is kept to the GBK repertoire like every other text.
std::string Text(json_object* value) {
  if (value == nullptr) return "0";
  if (json_object_is_type(value, json_type_string)) {
    const std::string_view raw(json_object_get_string(value),
                               static_cast<std::size_t>(json_object_get_string_len(value)));
    std::string text;
    text.reserve(raw.size());
    for (char c : raw) {
      if (c != '\0') text.push_back(c);
    }
    return platform::Utf8ToGbk(text);
  }
  // A whole number as json-c writes it, without a serialization per value
  // (lists of thousands of elements read several numbers each). INT64_MAX
  // may stand for a larger unsigned value: that one is written out.
  if (json_object_is_type(value, json_type_int)) {
    const int64_t number = json_object_get_int64(value);
    if (number != INT64_MAX) return platform::IntText(number);
  }
  return platform::Utf8ToGbk(json_object_to_json_string_ext(value, kCompact));
}

std::string JsonText(json_object* value) {
  if (value == nullptr) return "0";
  return platform::Utf8ToGbk(json_object_to_json_string_ext(value, kCompact));
}

bool IsString(json_object* value) {
  return value != nullptr && json_object_is_type(value, json_type_string);
}

bool IsNumber(json_object* value) {
  return value != nullptr && (json_object_is_type(value, json_type_int) ||
                              json_object_is_type(value, json_type_double));
}

int64_t WholeNumber(json_object* value) {
  if (value != nullptr && json_object_is_type(value, json_type_int)) {
    return json_object_get_int64(value);
  }
  if (value != nullptr && json_object_is_type(value, json_type_double)) {
    // Truncated toward zero and saturated by json-c; NaN has no number.
    const double d = json_object_get_double(value);
    return std::isnan(d) ? 0 : json_object_get_int64(value);
  }
  return platform::ToInt64(Text(value));
}

namespace {

// A JSON whole number that json-c read past int64: stored as uint64 (at
// most UINT64_MAX, which a longer one saturates to) or saturated at
// INT64_MIN.
bool BeyondInt64(json_object* value) {
  const int64_t number = json_object_get_int64(value);
  if (number == INT64_MIN) return true;
  return number == INT64_MAX && json_object_get_uint64(value) != uint64_t{INT64_MAX};
}

// Whether json-c kept nothing of the digits: saturated at UINT64_MAX or
// INT64_MIN (either may also have been sent as it stands; no one can tell).
bool Saturated(json_object* value) {
  return json_object_get_int64(value) == INT64_MIN || json_object_get_uint64(value) == UINT64_MAX;
}

}  // namespace

std::optional<int64_t> ExactWholeNumber(json_object* value) {
  if (value == nullptr) return 0;
  if (json_object_is_type(value, json_type_int)) {
    if (BeyondInt64(value)) return std::nullopt;
    return json_object_get_int64(value);
  }
  if (json_object_is_type(value, json_type_double)) {
    constexpr double kExact = 9007199254740992.0;  // 2^53
    const double d = json_object_get_double(value);
    if (!(std::fabs(d) < kExact) || std::trunc(d) != d) return std::nullopt;
    return static_cast<int64_t>(d);
  }
  return platform::ToInt64Exact(Text(value));
}

std::string ShownNumber(json_object* value) {
  if (const std::optional<int64_t> whole = ExactWholeNumber(value))
    return platform::IntText(*whole);
  if (json_object_is_type(value, json_type_int) && Saturated(value)) return kOutOfRange;
  return Text(value);
}

std::string ShownText(json_object* value) {
  return IsNumber(value) ? ShownNumber(value) : Text(value);
}

bool Positive(json_object* value) {
  if (IsNumber(value)) return json_object_get_double(value) > 0;
  return WholeNumber(value) > 0;
}

std::size_t Length(json_object* array) {
  if (array == nullptr || !json_object_is_type(array, json_type_array)) return 0;
  return json_object_array_length(array);
}

json_object* Element(json_object* array, std::size_t index) {
  if (index >= Length(array)) return nullptr;
  return json_object_array_get_idx(array, index);
}

}  // namespace protocol::json
