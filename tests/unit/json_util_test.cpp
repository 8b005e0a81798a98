// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/json_util.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using protocol::json::Document;
using protocol::json::MemberJsonText;
using protocol::json::MemberText;

TEST(JsonUtil, EscapedCharactersStayInsideTheGbkRepertoire) {
  struct Case {
    const char* reply;
    std::string text;
  };
  const Case cases[] = {
      {R"({"mz":"\u5c0f\u5e97"})", "小店"},       // escaped Chinese is kept
      {R"({"mz":"\ud83d\ude00\u5e97"})", "?店"},  // an emoji has no GBK form
      {R"({"mz":"a\u0000b"})", "ab"},             // 00 is removed, as from the bytes
      {R"({"mz":"\ufffd"})", "?"},
      {R"({"mz":12})", "12"},
      {R"({"x":1})", "0"},  // missing reads as 0
  };
  for (const Case& c : cases) {
    const Document reply(c.reply);
    EXPECT_EQ(MemberText(reply.root(), "mz"), c.text) << c.reply;
  }
  const Document reply(R"({"epl":"\ud83d\ude00,1\t"})");
  EXPECT_EQ(MemberJsonText(reply.root(), "epl"), R"("?,1\t")");
}

TEST(JsonUtil, ADocumentIsAWholeValueOrNone) {
  struct Case {
    const char* text;
    const char* reads;  // the root's text, nullptr for no document
  };
  const Case cases[] = {
      {"0", "0"},  // a bare number ends with the text, not with a next character
      {"-3.5", "-3.5"},
      {"true", "true"},
      {R"({"a":1} and more)", R"({"a":1})"},
      {"[1,2", nullptr},  // incomplete
      {"tru", nullptr},
      {"", nullptr},
      {"  ", nullptr},
  };
  for (const Case& c : cases) {
    const Document document(c.text);
    ASSERT_EQ(document.ok(), c.reads != nullptr) << c.text;
    if (c.reads != nullptr) {
      EXPECT_EQ(protocol::json::Text(document.root()), c.reads) << c.text;
    }
  }
}

}  // namespace
