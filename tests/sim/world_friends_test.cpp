// SPDX-License-Identifier: GPL-3.0-or-later
// The practice world's friends: the default set of the practice programs,
// and the garbage lists the cleanings change.
#include "ladlewise_sim/world_friends.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ladlewise_sim/garbage.h"
#include "ladlewise_sim/request_table.h"
#include "ladlewise_sim/world.h"

namespace sim {
namespace {

// Checks the friends PracticeFriends generates from a seed, and the functions that take garbage
// out of a friend's list text. The first test gathers totals and flags over all friends and judges
// them after the loop, so it asks that the odd cases occur, not which friend has them.
TEST(PracticeFriends, AFewDozenOnBothSitesWithTheOddOnesAndTheSameForTheSameSeed) {
  const FriendsState s = PracticeFriends(7);
  ASSERT_GE(s.friends.size(), 24u);
  int on_site[3] = {0, 0, 0}, meals = 0, counted = 0, placed = 0;
  std::set<uint32_t> qqs;
  bool no_gbk = false, bad_s = false, bad_mz = false;
  for (const FriendState& f : s.friends) {
    qqs.insert(f.qq);
    if (f.sites & kSite1) ++on_site[1];
    if (f.sites & kSite2) ++on_site[2];
    if (f.ts != (AllowsMeal(f.restaurant, kDefaultPlayerQq) ? 1 : 0)) ADD_FAILURE() << f.name;
    meals += f.ts;
    counted += CountedPieces(f.restaurant.garbage) > 0;
    // Looks for a long id near the start: in "0,2~12345678901,4,7~" the search from index 6 finds
    // the comma at 15, so it counts.
    placed += f.restaurant.garbage.size() > 11 && f.restaurant.garbage.find(",", 6) > 10;
    no_gbk |= f.name.find("\xF0") != std::string::npos;
    bad_s |= f.cuisine < 1 || f.cuisine > 4;
    bad_mz |= f.list_members.count("mz") > 0;
  }
  EXPECT_EQ(qqs.size(), s.friends.size()) << "QQ numbers repeat";
  EXPECT_GT(on_site[1], 5);
  EXPECT_GT(on_site[2], 5);
  EXPECT_GT(meals, 0);
  EXPECT_GT(counted, 0);
  EXPECT_GT(placed, 0);
  EXPECT_TRUE(no_gbk && bad_s && bad_mz);
  EXPECT_EQ(PracticeFriends(7).friends[5].name, s.friends[5].name);
}

TEST(FriendGarbage, PiecesAndItemsLeaveTheList) {
  std::string ru = "0,2~12345678901,4,7~1,1~";
  EXPECT_FALSE(TakePlacedItem(ru, "12345678901", "4", "8"));
  EXPECT_TRUE(TakePlacedItem(ru, "12345678901", "4", "7"));
  EXPECT_EQ(ru, "0,2~1,1~");
  // The piece comes off the leading entry, 0,2 becoming 0,1. An entry that reaches zero is removed
  // whole, so two more calls empty the list.
  EXPECT_TRUE(TakeCountedPiece(ru));
  EXPECT_EQ(ru, "0,1~1,1~");
  EXPECT_TRUE(TakeCountedPiece(ru));
  EXPECT_TRUE(TakeCountedPiece(ru));
  EXPECT_EQ(ru, "");
  EXPECT_FALSE(TakeCountedPiece(ru));
}

}  // namespace
}  // namespace sim
