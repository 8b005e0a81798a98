// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>

#include "ladlewise_sim/frame.h"
#include "sim_text.h"
#include "value_check.h"

namespace sim {
namespace {

// Judges one request frame and names the request it holds. CheckFrame works from the outside
// inwards: size, constants, trailer, length and request triple, then QQ, session, signature and
// clock, and only then the JSON body, which is parsed and compared with the request table. The
// first failure ends the check with a reason in words, so later steps can rely on earlier ones,
// above all on the minimum size that makes the fixed offsets readable. FrameEnds is a separate,
// cheaper test of whether the bytes so far look like a whole frame.
constexpr size_t kHeaderSize = 32;
constexpr size_t kSignatureSize = 32;
// Header, an empty key, timestamp, signature, "{}" and the trailer.
constexpr size_t kMinFrameSize = kHeaderSize + 4 + kSignatureSize + 2 + 2;

// char may be signed; without the cast a byte such as FF could compare as -1 instead of 255.
uint8_t Byte(std::string_view s, size_t i) { return static_cast<uint8_t>(s[i]); }

// Most significant byte first: 00 00 01 02 reads as 258. The caller must make sure that four bytes
// are there.
uint32_t U32At(std::string_view s, size_t i) {
  return (uint32_t{Byte(s, i)} << 24) | (uint32_t{Byte(s, i + 1)} << 16) |
         (uint32_t{Byte(s, i + 2)} << 8) | uint32_t{Byte(s, i + 3)};
}

std::string Hex(uint8_t b) { return HexOf(std::string(1, static_cast<char>(b)), /*upper=*/true); }

bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

struct Constant {
  size_t offset;
  uint8_t value;
};
// The header offsets left out are the ones that vary: 5 (service), 9 (command), 14 to 17 (QQ), 22
// (site) and 27 (length).
constexpr Constant kConstants[] = {
    {0, 0x03},  {1, 0x04},  {2, 0x01},  {3, 0x01},  {4, 0x00},  {6, 0x00},  {7, 0x00},  {8, 0x00},
    {10, 0x00}, {11, 0x00}, {12, 0x00}, {13, 0x01}, {18, 0x00}, {19, 0x00}, {20, 0x00}, {21, 0x00},
    {23, 0x00}, {24, 0x00}, {25, 0x00}, {26, 0x00}, {28, 0x00}, {29, 0x00}, {30, 0x00}, {31, 0x0A},
};

// The body's start: the first "{" that follows 32 lower-case hex digits.
// The key and the timestamp may hold "{" bytes, the signature never does.
std::optional<size_t> FindBodyStart(std::string_view frame) {
  // Leaves out the two trailer bytes. The subtraction relies on the caller having checked the
  // minimum frame size.
  const size_t end = frame.size() - 2;
  // Starts at 68, where the body lies when the key is empty; each key byte moves it one further.
  for (size_t p = kHeaderSize + 4 + kSignatureSize; p < end; ++p) {
    if (frame[p] != '{') continue;
    std::string_view sig = frame.substr(p - kSignatureSize, kSignatureSize);
    if (std::all_of(sig.begin(), sig.end(), IsLowerHex)) return p;
  }
  return std::nullopt;
}

// Scans a number token as loosely as a careless writer would make one (a
// "+", leading zeros, a fraction, an exponent), so that the checks of the
// values can say what is wrong with it.
bool ScanNumber(std::string_view s, size_t& i) {
  auto digit = [&](size_t j) { return j < s.size() && s[j] >= '0' && s[j] <= '9'; };
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  // On failure `i` stays where the scan stopped, and ParseBody looks at that byte to choose its
  // message.
  if (!digit(i)) return false;
  while (digit(i)) ++i;
  if (i < s.size() && s[i] == '.') {
    ++i;
    if (!digit(i)) return false;
    while (digit(i)) ++i;
  }
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (!digit(i)) return false;
    while (digit(i)) ++i;
  }
  return true;
}

// Reads a quoted text at s[i] == '"' up to the next quote. The client
// inserts values byte for byte without escaping, so a backslash or a
// control byte is never part of a correct body. An empty value may reach us
// as one 00 byte (how an empty text comes out of the client's hex assembly);
// it reads as the empty text.
std::optional<std::string> ScanString(std::string_view s, size_t& i, std::string& error) {
  ++i;
  const size_t start = i;
  while (i < s.size() && s[i] != '"') {
    auto b = static_cast<uint8_t>(s[i]);
    bool lone_zero = b == 0 && i == start && i + 1 < s.size() && s[i + 1] == '"';
    if (!lone_zero && (b < 0x20 || b == '\\')) {
      error = "body has byte 0x" + Hex(b) + " inside a string at offset " + std::to_string(i);
      return std::nullopt;
    }
    ++i;
  }
  if (i >= s.size()) {
    error = "body has an unterminated string";
    return std::nullopt;
  }
  std::string text(s.substr(start, i - start));
  // Steps over the closing quote, so the caller goes on at the byte after the string.
  ++i;
  if (text.size() == 1 && text[0] == '\0') text.clear();
  return text;
}

// A flat, compact JSON object: {"k":v,"k":v}. Nothing but strings and numbers
// ever appears in a request body.
std::optional<std::vector<BodyField>> ParseBody(std::string_view s, std::string& error) {
  // Runs over the whole body first, so a non-ASCII byte gets this message wherever it stands, not
  // a vaguer one from the parser.
  for (size_t j = 0; j < s.size(); ++j) {
    if (static_cast<uint8_t>(s[j]) >= 0x80) {
      error =
          "body is not ASCII (byte 0x" + Hex(Byte(s, j)) + " at offset " + std::to_string(j) + ")";
      return std::nullopt;
    }
  }
  std::vector<BodyField> fields;
  size_t i = 0;
  // Moves past `c` when it is next. Otherwise it leaves `i` alone and sets the error, with a
  // message of its own for blanks, since a body with spaces would be valid JSON and yet wrong
  // here.
  auto expect = [&](char c, const char* what) {
    if (i < s.size() && s[i] == c) {
      ++i;
      return true;
    }
    if (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')) {
      error = "body is not compact: blank at offset " + std::to_string(i);
    } else {
      error = std::string("body: expected ") + what + " at offset " + std::to_string(i);
    }
    return false;
  };
  if (!expect('{', "\"{\"")) return std::nullopt;
  if (i < s.size() && s[i] == '}') {
    ++i;
  } else {
    while (true) {
      if (!expect('"', "a quoted key")) return std::nullopt;
      // expect has already consumed the opening quote, but ScanString wants to start on it.
      --i;
      auto key = ScanString(s, i, error);
      if (!key) return std::nullopt;
      if (!expect(':', "\":\"")) return std::nullopt;
      BodyField field{*key, "", JsonType::kNumber};
      if (i < s.size() && s[i] == '"') {
        auto text = ScanString(s, i, error);
        if (!text) return std::nullopt;
        field.text = *text;
        field.type = JsonType::kString;
      } else {
        const size_t start = i;
        if (!ScanNumber(s, i)) {
          if (i < s.size() && s[i] == ' ') {
            error = "body is not compact: blank at offset " + std::to_string(i);
          } else {
            error = "body: value of \"" + field.key + "\" is neither a string nor a number";
          }
          return std::nullopt;
        }
        // The number is kept as it was written, so "007" or "+5" reaches the later checks
        // unchanged.
        field.text = std::string(s.substr(start, i - start));
      }
      fields.push_back(std::move(field));
      // After a comma the loop demands another quoted key, so {"a":1,} is refused.
      if (i < s.size() && s[i] == ',') {
        ++i;
        continue;
      }
      if (!expect('}', "\",\" or \"}\"")) return std::nullopt;
      break;
    }
  }
  if (i != s.size()) {
    error = "body: bytes after the closing \"}\" at offset " + std::to_string(i);
    return std::nullopt;
  }
  return fields;
}

const char* TypeName(JsonType t) { return t == JsonType::kNumber ? "a number" : "a string"; }

// "" when `fields` is exactly the body of `info`, else why not.
std::string MatchBody(const RequestInfo& info, const std::vector<BodyField>& fields) {
  // Compares by position, so the right keys in another order do not match. For each key the name
  // is tested first, then the type, then the fixed value if the table has one; a null `fixed`
  // leaves the value to CheckValues. Only the first difference is reported, with keys counted from
  // 1.
  for (size_t i = 0; i < info.keys.size(); ++i) {
    const BodyKey& want = info.keys[i];
    if (i >= fields.size()) {
      return "key " + std::to_string(i + 1) + " \"" + want.name + "\" is missing";
    }
    const BodyField& got = fields[i];
    if (got.key != want.name) {
      return "key " + std::to_string(i + 1) + " is \"" + PrintableBytes(got.key) +
             "\", expected \"" + want.name + "\"";
    }
    if (got.type != want.type) {
      return "\"" + got.key + "\" is " + TypeName(got.type) + ", expected " + TypeName(want.type);
    }
    if (want.fixed != nullptr && got.text != want.fixed) {
      return "\"" + got.key + "\" is " + PrintableBytes(got.text) + ", expected " + want.fixed;
    }
  }
  if (fields.size() > info.keys.size()) {
    return "extra key \"" + PrintableBytes(fields[info.keys.size()].key) + "\"";
  }
  return "";
}

}  // namespace

// Returns the first field of that name. An absent key and an empty value both give "", and Has
// tells them apart.
std::string Request::Value(std::string_view key) const {
  for (const BodyField& f : fields) {
    if (f.key == key) return f.text;
  }
  return "";
}

bool Request::Has(std::string_view key) const {
  return std::any_of(fields.begin(), fields.end(),
                     [&](const BodyField& f) { return f.key == key; });
}

std::string Md5HexLower(std::string_view data) { return HexOf(Md5Raw(data), /*upper=*/false); }

// The last decimal digit of the timestamp says how many characters to drop from the front of the
// key. With timestamp 1700000003 and key "abcdef", the hash is taken over "1700000003def". The min
// keeps substr within a key shorter than that digit; then the decimal alone is hashed.
std::string RequestSignature(uint32_t ts, std::string_view signing_key) {
  const std::string decimal = std::to_string(ts);
  const size_t drop = std::min<size_t>(decimal.back() - '0', signing_key.size());
  return Md5HexLower(decimal + std::string(signing_key.substr(drop)));
}

bool FrameEnds(std::string_view b) {
  if (b.size() < kHeaderSize || Byte(b, b.size() - 2) != 0x05 || Byte(b, b.size() - 1) != 0x06) {
    return false;
  }
  // Bytes 05 06 at the end are not proof enough, since they can also occur earlier in a frame. So
  // either the length byte must agree, as 60 does at 90 bytes in all, or a "}" must stand before
  // the trailer. The second way lets a frame with a wrong length byte count as complete, and
  // CheckFrame can then say what is wrong with it.
  return b.size() == 30u + Byte(b, 27) || (b.size() >= kMinFrameSize && b[b.size() - 3] == '}');
}

FrameCheck CheckFrame(std::string_view frame, const CheckContext& context) {
  FrameCheck result;
  auto fail = [&](std::string reason) {
    result.violation = std::move(reason);
    return result;
  };
  if (frame.size() < kMinFrameSize) {
    return fail("frame too short: " + std::to_string(frame.size()) + " bytes");
  }
  for (const Constant& c : kConstants) {
    if (Byte(frame, c.offset) != c.value) {
      return fail("constant at offset " + std::to_string(c.offset) + " is " +
                  Hex(Byte(frame, c.offset)) + ", expected " + Hex(c.value));
    }
  }
  if (Byte(frame, frame.size() - 2) != 0x05 || Byte(frame, frame.size() - 1) != 0x06) {
    return fail("frame does not end with the trailer 05 06");
  }
  // The smallest frame, 72 bytes, carries 42 here. One byte holds at most 255, so a frame over 285
  // bytes cannot pass.
  if (Byte(frame, 27) != frame.size() - 30) {
    return fail("length byte is " + std::to_string(Byte(frame, 27)) + ", expected " +
                std::to_string(frame.size() - 30) + " (total " + std::to_string(frame.size()) +
                " - 30)");
  }
  const uint8_t service = Byte(frame, 5);
  const uint8_t command = Byte(frame, 9);
  const uint8_t site = Byte(frame, 22);
  const std::string triple = "(service " + std::to_string(service) + ", command " +
                             std::to_string(command) + ", site " + std::to_string(site) + ")";
  if (!IsKnownTriple(service, command, site)) return fail("unknown request " + triple);

  const auto body_start = FindBodyStart(frame);
  if (!body_start) return fail("no body \"{\" after a 32-digit lower-case hex signature");
  const size_t p = *body_start;
  Request r;
  r.service = service;
  r.command = command;
  r.site = site;
  r.qq = U32At(frame, 14);
  // What lies between the header and the timestamp is the key, whose length is sent nowhere: a
  // body at offset 78 means 78 - 32 - 4 - 32 = 10 key bytes.
  r.session_key = std::string(frame.substr(kHeaderSize, p - kSignatureSize - 4 - kHeaderSize));
  r.timestamp = U32At(frame, p - kSignatureSize - 4);
  r.signature = std::string(frame.substr(p - kSignatureSize, kSignatureSize));
  r.body = std::string(frame.substr(p, frame.size() - 2 - p));
  r.frame = std::string(frame);

  if (r.qq != context.player_qq) {
    return fail("QQ " + std::to_string(r.qq) + " is not the player's QQ " +
                std::to_string(context.player_qq));
  }
  // Tested before the live sessions, so an expired key gets its own reason even when no live
  // session is left.
  if (context.expired_sessions.count({r.qq, r.session_key})) {
    return fail(std::string(kExpiredSession) + ": \"" + PrintableBytes(r.session_key) + "\" of QQ " +
                std::to_string(r.qq));
  }
  if (context.sessions.empty()) {
    return fail("session key \"" + PrintableBytes(r.session_key) +
                "\" when no session was issued: nobody has signed in");
  }
  if (!context.sessions.count({r.qq, r.session_key})) {
    return fail("session key \"" + PrintableBytes(r.session_key) + "\" was not issued for QQ " +
                std::to_string(r.qq));
  }
  const std::string expected = RequestSignature(r.timestamp, context.signing_key);
  r.signature_ok = !expected.empty() && r.signature == expected;
  if (!r.signature_ok) {
    return fail("bad signature for timestamp " + std::to_string(r.timestamp) + ": got " +
                r.signature + ", expected " + expected);
  }
  // Signed arithmetic, so a timestamp 100 s behind the clock gives -100 instead of wrapping. An
  // offset of exactly the slack still passes.
  const int64_t off = int64_t{r.timestamp} - context.now;
  if (off > kTimestampSlack || off < -kTimestampSlack) {
    return fail("timestamp " + std::to_string(r.timestamp) + " is " + std::to_string(off) +
                " s from the world's clock " + std::to_string(context.now) + " (at most " +
                std::to_string(kTimestampSlack) + " s either way)");
  }

  std::string error;
  auto fields = ParseBody(r.body, error);
  if (!fields) return fail(error + " in " + triple + " body " + PrintableBytes(r.body));
  r.fields = std::move(*fields);

  std::string mismatches;
  for (const RequestInfo& info : RequestTable()) {
    // `sites` is a bit mask, so one table row can serve several sites.
    if (info.service != service || info.command != command || !(info.sites & site)) continue;
    std::string why = MatchBody(info, r.fields);
    // The first row whose shape fits settles the matter: a wrong value then fails the frame, and
    // no further row is tried.
    if (why.empty()) {
      // The shapes of the requests on one triple and site exclude each
      // other, so this is the request; now its values.
      if (std::string wrong = CheckValues(info, r, context); !wrong.empty()) {
        return fail(std::string(info.channel) + ": " + wrong);
      }
      r.kind = info.kind;
      r.channel = info.channel;
      // Only a frame that passed everything gets here; after a failure the result carries just the
      // violation.
      result.request = std::move(r);
      return result;
    }
    if (!mismatches.empty()) mismatches += "; ";
    mismatches += std::string(info.channel) + ": " + why;
  }
  // Lists why each candidate row was turned down, since nothing tells which of them the sender
  // meant.
  return fail("body " + PrintableBytes(r.body) + " of " + triple + " fits no request (" +
              mismatches + ")");
}

}  // namespace sim
