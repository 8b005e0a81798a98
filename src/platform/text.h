// SPDX-License-Identifier: GPL-3.0-or-later
// Text helpers shared by every subsystem. Inside the program every text is a
// UTF-8 std::string restricted to the GBK repertoire; lengths and positions
// that the game counts are GBK bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Decodes bytes as UTF-8 and keeps only what GBK can hold: every invalid
// UTF-8 sequence and every character without a GBK form becomes "?".
// The result is UTF-8 again. 00 bytes are not removed here (the channel does
// that before decoding). Each maximal subpart of an ill-formed sequence gives
// one "?" (overlong forms, surrogates, code points above 10FFFF and truncated
// sequences are ill-formed). GBK is glibc's: it holds the euro sign as the
// single byte 80, as CP936 does, so "€" stays; it has nothing outside the BMP.
std::string Utf8ToGbk(std::string_view bytes);

// The text's bytes in the local code page (GBK). Characters GBK lacks
// become "?".
std::string ToGbkBytes(std::string_view utf8);

// GBK bytes back to UTF-8 (invalid sequences become "?").
std::string FromGbkBytes(std::string_view gbk);

// Number of bytes the text takes in GBK.
std::size_t GbkLength(std::string_view utf8);

// Mid/left/right by GBK byte position (1-based start for Mid; 0 counts as 1)
// and length. A cut that would split a two-byte character drops that
// character. The pieces are GBK text: a character GBK lacks comes back "?".
std::string GbkMid(std::string_view utf8, std::size_t start, std::size_t length);
std::string GbkLeft(std::string_view utf8, std::size_t length);
std::string GbkRight(std::string_view utf8, std::size_t length);

// Text to whole number: leading blanks (spaces, tabs) skipped, an optional
// sign, then the leading decimal digits; no digits gives 0. Values beyond the
// range saturate.
int64_t ToInt64(std::string_view text);
// ToInt64's reading, or none when the digits run past int64 (where ToInt64
// saturates, giving a number the text never held).
std::optional<int64_t> ToInt64Exact(std::string_view text);
// ToInt64's value wrapped modulo 2^32 into int32, as the game's readers do:
// "4294967295" gives -1, and so does the saturated "99999999999999999999".
int32_t ToInt32(std::string_view text);

// Plain decimal text.
std::string IntText(int64_t value);

// Nearest whole number, halves away from zero (std::round); NaN gives 0,
// values beyond int64 saturate.
int64_t RoundHalfAway(double value);

// Pieces between separators, empty pieces between adjacent separators
// included; no empty piece after a final separator; an empty text gives none.
// The separator may be several bytes; an empty one leaves the text whole.
std::vector<std::string> Split(std::string_view text, std::string_view separator);

// Replace every occurrence of `from` (non-empty) by `to`, left to right,
// without searching the replacement again. An empty `from` changes nothing.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

// Leading and trailing blanks (spaces) removed.
std::string TrimBlanks(std::string_view text);

// ASCII letters to lower or upper case; every other byte, UTF-8 included,
// as it is. For protocol texts (hosts, header names, methods, captchas),
// never for what the user reads.
std::string AsciiLower(std::string_view text);
std::string AsciiUpper(std::string_view text);
// The first position at or after `from` where `what` stands in `text`,
// ASCII letters compared without case; npos when there is none.
std::size_t FindNoCase(std::string_view text, std::string_view what, std::size_t from = 0);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

// Decodes the character of UTF-8 `bytes` at `pos` and moves `pos` past it.
// An ill-formed sequence gives U+FFFD once per maximal subpart (overlong
// forms, surrogates, code points above 10FFFF and truncated sequences are
// ill-formed), the rule Utf8ToGbk replaces by.
char32_t NextCodePoint(std::string_view bytes, std::size_t& pos);

// A moment as the local clock of the count below reads it (UTC+8).
struct LocalMoment {
  int64_t year;
  unsigned month;  // 1..12
  unsigned day;    // 1..31
  int hour;
  int minute;
  int second;
};
// The calendar date and time of `epoch_seconds` (seconds since the local
// date-time 1970-01-01 08:00:00): proleptic Gregorian, exact for any int64.
LocalMoment LocalMomentOf(int64_t epoch_seconds);

// The date-time text of a moment given as seconds since the local date-time
// 1970-01-01 08:00:00: "%d年%d月%d日" then "%d时%d分%d秒" when the seconds are
// not 0, else "%d时%d分" when the minutes are not 0, else "%d时" when the hours
// are not 0, else nothing. Pure calendar arithmetic on the UTC+8 reading of
// the count (proleptic Gregorian, any int64): the machine's zone plays no part.
std::string DateTimeText(int64_t epoch_seconds);

// Seconds since the local date-time 1970-01-01 08:00:00 of the current moment
// (equals Unix time on a clock that runs on UTC+8; elsewhere it is off by the
// zone difference, by design). Never scaled. Reads the process's Clock
// (platform/clock.h), so a test may fix it.
int64_t EpochSecondsNow();

}  // namespace platform
