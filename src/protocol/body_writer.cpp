// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/body_writer.h"

#include <charconv>

namespace protocol {

namespace {

// Builds a JSON request body by appending members to one growing string, checking each value on
// the way. A failed check does not break the chain: the member is still appended, but a reason is
// kept, and Finish then hands over a refused Body instead of the text. Members stand in the order
// of the calls.
bool CanStandInText(std::string_view value) {
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    // Every byte of a non-ASCII UTF-8 character is 80 or above, so Chinese text is refused; an
    // empty value passes.
    if (byte < 0x20 || byte >= 0x7F || c == '"' || c == '\\') return false;
  }
  return true;
}

// The refusal of a whole-number text, or nullptr when it is one whose
// value fits `value`.
const char* ReadWholeNumber(std::string_view text, int64_t& value) {
  const std::string_view digits = text.substr(!text.empty() && text.front() == '-' ? 1 : 0);
  if (digits.empty()) return "不是整数";
  for (const char c : digits) {
    if (c < '0' || c > '9') return "不是整数";
  }
  // The sizes differ only when a minus was cut off, so "0" passes while "-0" and "007" are
  // refused.
  if (digits.front() == '0' && (digits.size() > 1 || digits.size() != text.size())) {
    return "不是整数的常规写法";
  }
  // The form is already checked, so only overflow fails here, as with "9223372036854775808".
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return "超出范围";
  return nullptr;
}

}  // namespace

Body Body::Refused(std::string reason) {
  Body body;
  body.reason_ = std::move(reason);
  body.refused_ = true;
  return body;
}

void BodyWriter::Key(std::string_view key) {
  // A size of 1 is the opening brace alone: no member yet, so no comma.
  if (text_.size() > 1) text_ += ',';
  text_ += '"';
  text_ += key;
  text_ += "\":";
}

void BodyWriter::Refuse(std::string_view key, std::string_view why) {
  if (!reason_.empty()) return;  // the first refusal is the one reported
  // The blank keeps the reason non-empty even for an empty key, and a non-empty reason is what
  // marks the refusal.
  reason_ = std::string(key) + " " + std::string(why);
}

BodyWriter& BodyWriter::Text(std::string_view key, std::string_view value) {
  if (!CanStandInText(value)) Refuse(key, "含有不能发送的字符");
  Key(key);
  text_ += '"';
  text_ += value;
  text_ += '"';
  return *this;
}

BodyWriter& BodyWriter::Number(std::string_view key, std::string_view value, NumberRange range) {
  int64_t number = 0;
  if (const char* why = ReadWholeNumber(value, number)) {
    Refuse(key, why);
  } else if (number < range.min || number > range.max) {
    Refuse(key, "超出范围");
  }
  Key(key);
  text_ += value;
  return *this;
}

BodyWriter& BodyWriter::Number(std::string_view key, int64_t value, NumberRange range) {
  return Number(key, std::to_string(value), range);
}

BodyWriter& BodyWriter::Qq(std::string_view key, std::string_view value) {
  int64_t number = 0;
  if (ReadWholeNumber(value, number) != nullptr || number < 1 || number > 4294967295) {
    Refuse(key, "不是QQ号码");
  }
  Key(key);
  text_ += '"';
  text_ += value;
  text_ += '"';
  return *this;
}

Body BodyWriter::Finish() const {
  if (!reason_.empty()) return Body::Refused(reason_);
  // The brace goes on a copy, so the writer itself stays open.
  return Body(text_ + "}");
}

}  // namespace protocol
