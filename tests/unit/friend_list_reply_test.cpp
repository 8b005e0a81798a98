// SPDX-License-Identifier: GPL-3.0-or-later
#include "friends/friend_list_reply.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using friends::FriendColumns;
using friends::ParseFriendList;
using friends::Site;

// Parses friend list replies into the text columns of the list and compares whole rows. The total
// is taken from the reply's own totalnum, not counted from the rows. The element whose uin equals
// the login is left out, and the others keep their order. The login is matched without its
// surrounding blanks.
TEST(FriendListReply, RowsInOrderWithoutTheUser) {
  const std::string reply = R"({"totalnum":4,"d":[
      {"uin":123456789,"mz":"我自己","s":1,"exp":1,"coin":2,"ts":1,"es":1},
      {"uin":10001,"mz":"小明","s":1,"exp":1200,"coin":3400,"ts":1,"es":0},
      {"uin":10002,"mz":"小红","s":3,"exp":800,"coin":2100,"ts":0,"es":1},
      {"uin":10003,"mz":"小刚","s":4,"exp":0,"coin":0,"ts":5,"es":2},
      {"uin":10004,"mz":"小丽","s":2,"exp":7,"coin":8,"ts":0,"es":0}]})";
  // The login keeps blanks typed around the QQ number.
  const auto list = ParseFriendList(reply, " 123456789 ", Site::k空间);
  EXPECT_EQ(list.total, "4");
  // The values of s from 1 to 4 read as 川, 鲁, 粤 and 湘. An es above zero wins over ts: 小刚 has ts 5
  // and es 2 and gets 可以挖墙角, while 小明 with es 0 gets 可以蹭饭了.
  const std::vector<FriendColumns> want = {
      {"小明", "川", "1200", "3400", "10001", "", "可以蹭饭了", "空间"},
      {"小红", "粤", "800", "2100", "10002", "", "可以挖墙角", "空间"},
      {"小刚", "湘", "0", "0", "10003", "", "可以挖墙角", "空间"},
      {"小丽", "鲁", "7", "8", "10004", "", "", "空间"},
  };
  EXPECT_EQ(list.rows, want);
}

// Bad input costs only the value it touches: an element that is no object still gives a row of
// defaults, and a missing d leaves the total at 57 with no rows. Missing numbers read as 0, while
// a name that is no string or an s outside 1 to 4 reads as empty.
TEST(FriendListReply, OddElementsAndRepliesShowWhatTheyCan) {
  struct Case {
    const char* what;
    std::string reply;
    std::string total;
    std::vector<FriendColumns> rows;
  };
  const Case cases[] = {
      {"name no string, s out of range, marks as text",
       R"({"totalnum":"2","d":[{"uin":"7","mz":12,"s":5,"ts":"3","es":"x"},)"
       R"({"uin":8,"mz":null,"s":0,"exp":1.5,"coin":-3}]})",
       "2",
       {{"", "", "0", "0", "7", "", "可以蹭饭了", "校友"},
        {"", "", "1.5", "-3", "8", "", "", "校友"}}},
      {"a repeated key reads as its last value, near names as nothing",
       R"({"totalnum":1,"d":[{"uin":5,"mz":"甲","uin":6,"sx":3,"s":2,"e":1,"ee":1,"es":0,"exp":4}]})",
       "1",
       {{"甲", "鲁", "4", "0", "6", "", "", "校友"}}},
      {"every member missing", R"({"d":[{}]})", "0", {{"", "", "0", "0", "0", "", "", "校友"}}},
      {"no array", R"({"totalnum":57})", "57", {}},
      {"d no array", R"({"totalnum":1,"d":{"uin":1}})", "1", {}},
      {"elements no objects",
       R"({"totalnum":1,"d":[1,"a",[]]})",
       "1",
       {{"", "", "0", "0", "0", "", "", "校友"},
        {"", "", "0", "0", "0", "", "", "校友"},
        {"", "", "0", "0", "0", "", "", "校友"}}},
      {"no JSON", "", "0", {}},
  };
  for (const Case& c : cases) {
    const auto list = ParseFriendList(c.reply, "123456789", Site::k校友);
    EXPECT_EQ(list.total, c.total) << c.what;
    EXPECT_EQ(list.rows, c.rows) << c.what;
  }
}

}  // namespace
