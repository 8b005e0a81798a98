// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls.h"

namespace {

// Exercises the list control and the edit box without a screen, through their public calls and the
// change callbacks they raise. Tests read rows back in visible order and record the callbacks,
// because a view depends on both the final rows and the order in which it hears of them. Row
// indexes are visible positions from 0, and -1 stands for no current row.
std::vector<std::string> Column0(const platform::ListView& list) {
  std::vector<std::string> out;
  for (int row = 0; row < list.RowCount(); ++row) out.push_back(list.Cell(row, 0));
  return out;
}

// The newest_first flag must not show from outside, so both settings run through the same checks.
// Each of the three inserts records two events, which puts the append of "c" at positions 4 and 5.
TEST(ListView, NewestFirstAndPlainListsShowTheSameRowsInTheSameOrder) {
  for (bool newest_first : {false, true}) {
    platform::ListView list("list", newest_first);
    std::vector<std::pair<platform::Change, int>> seen;
    list.observer = [&](platform::Control& c, platform::Change change, int row, int) {
      // The observer receives the base type; the cast holds because it is attached to a ListView
      // only.
      const auto& l = static_cast<platform::ListView&>(c);
      // "About to" comes before the store changes, as a view model needs.
      if (change == platform::Change::kRowsAboutToInsert) seen.push_back({change, l.RowCount()});
      if (change == platform::Change::kRowsInserted) seen.push_back({change, row});
    };
    list.InsertTop("b");
    list.InsertTop("a");
    list.AddRow("c");
    EXPECT_EQ(Column0(list), (std::vector<std::string>{"a", "b", "c"})) << newest_first;
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[4].second, 2) << "row count before the append";
    EXPECT_EQ(seen[5].second, 2) << "the appended row's index";

    list.SetCell(2, 3, "x");
    EXPECT_EQ(list.Cell(2, 3), "x");
    EXPECT_EQ(list.Cell(2, 1), "");
    EXPECT_EQ(list.Cell(3, 0), "") << "no such row";
    EXPECT_EQ(list.Cell(-1, 0), "");
  }
}

TEST(ListView, CurrentRowFollowsItsRowAndResetsWithTheRows) {
  platform::ListView list("list");
  list.AddRow("a");
  list.AddRow("b");
  list.SetCurrentRow(1);
  list.InsertTop("z");
  EXPECT_EQ(list.current_row(), 2);
  EXPECT_EQ(list.Cell(list.current_row(), 0), "b");
  list.SetCurrentRow(7);
  EXPECT_EQ(list.current_row(), -1) << "a row that does not exist selects none";
  // Selects a real row first, so that the -1 after the deletion comes from the deletion and not
  // from the refused row 7.
  list.SetCurrentRow(0);
  list.DeleteAllRows();
  EXPECT_EQ(list.current_row(), -1);
  EXPECT_EQ(list.RowCount(), 0);
}

TEST(ListView, ReplaceRowsSwapsARangeInOneResetAndKeepsACurrentRowAboveIt) {
  platform::ListView list("list");
  for (const char* text : {"a", "b", "c", "d"}) list.AddRow(text);
  std::vector<platform::Change> seen;
  list.observer = [&](platform::Control&, platform::Change change, int, int) {
    seen.push_back(change);
  };
  list.SetCurrentRow(0);
  // Drops whatever the selection above reported, leaving only the events of the replacement.
  seen.clear();
  list.ReplaceRows(1, 2, {{"x", "1"}, {"y"}, {"z"}});
  EXPECT_EQ(Column0(list), (std::vector<std::string>{"a", "x", "y", "z", "d"}));
  EXPECT_EQ(list.Cell(1, 1), "1");
  EXPECT_EQ(list.current_row(), 0);
  EXPECT_EQ(seen, (std::vector<platform::Change>{platform::Change::kRowsAboutToReset,
                                                 platform::Change::kRowsReset,
                                                 platform::Change::kCurrent}));
  // A current row inside or below the range is left; a count beyond the
  // end takes the rest.
  list.SetCurrentRow(4);
  // Row 4 is "d", inside the range from row 3 to the end, so the selection is lost along with "z"
  // and "d".
  list.ReplaceRows(3, 99, {});
  EXPECT_EQ(Column0(list), (std::vector<std::string>{"a", "x", "y"}));
  EXPECT_EQ(list.current_row(), -1);
}

// RefillRows writes the new rows into the storage of the rows they replace:
// what is left of an old row must not show through.
TEST(ListView, RefillRowsReplacesARangeAsReplaceRowsDoes) {
  struct Case {
    const char* what;
    int first, count;
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> column0, column1;
    int current;  // after, with row 0 current before
  };
  const Case cases[] = {
      {"as many rows", 1, 2, {{"x"}, {"y", "2"}}, {"a", "x", "y", "d"}, {"0", "", "2", "3"}, 0},
      {"fewer rows", 1, 2, {{"x", "1"}}, {"a", "x", "d"}, {"0", "1", "3"}, 0},
      {"more rows", 2, 1, {{"x"}, {"y"}, {"z", "9"}}, {"a", "b", "x", "y", "z", "d"},
       {"0", "1", "", "", "9", "3"}, 0},
      {"from row 0, beyond the end", 0, 99, {{"x"}}, {"x"}, {""}, -1},
      {"none", 2, 2, {}, {"a", "b"}, {"0", "1"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::ListView list("list");
    for (const char* text : {"a", "b", "c", "d"}) {
      const int row = list.AddRow(text);
      list.SetCell(row, 1, std::to_string(row));
      // Column 1 holds the original row number, which shows which old rows moved where. Column 2
      // is a marker no new row sets, so "old" in a refilled row would be a leftover cell.
      list.SetCell(row, 2, "old");
    }
    list.SetCurrentRow(0);
    std::vector<platform::Change> seen;
    list.observer = [&](platform::Control&, platform::Change change, int, int) {
      seen.push_back(change);
    };
    // The callback gets the index among the new rows, from 0, not the list row. It assigns the
    // whole cell vector, so {"x"} leaves one cell and column 1 reads empty.
    list.RefillRows(c.first, c.count, static_cast<int>(c.rows.size()),
                    [&](int i, std::vector<std::string>& cells) { cells = c.rows[i]; });
    EXPECT_EQ(Column0(list), c.column0);
    for (int row = 0; row < list.RowCount(); ++row) {
      EXPECT_EQ(list.Cell(row, 1), c.column1[row]) << row;
      // The range is as long as the new rows, not the replaced ones: one row replaced at 2 by
      // three makes rows 2 to 4 refilled.
      const bool refilled = row >= c.first && row < c.first + static_cast<int>(c.rows.size());
      EXPECT_EQ(list.Cell(row, 2), refilled ? "" : "old") << row;
    }
    EXPECT_EQ(list.current_row(), c.current);
    std::vector<platform::Change> want = {platform::Change::kRowsAboutToReset,
                                          platform::Change::kRowsReset};
    // The current row is reported after the reset only if it survived. Replacing from row 0 loses
    // it, and no such event is expected.
    if (c.current >= 0) want.push_back(platform::Change::kCurrent);
    EXPECT_EQ(seen, want);
  }
}

// Type sets the whole text rather than adding to it, and refuses it whole if one character is no
// digit. Empty text passes, so the box can be cleared. The refused "12a" raises no change, which
// leaves two.
TEST(EditBox, DigitsOnlyRefusesTypedLetters) {
  platform::EditBox box("box");
  box.digits_only = true;
  int changes = 0;
  box.on_changed = [&] { ++changes; };
  EXPECT_TRUE(box.Type("120"));
  EXPECT_FALSE(box.Type("12a"));
  EXPECT_TRUE(box.Type(""));
  EXPECT_EQ(box.text(), "");
  EXPECT_EQ(changes, 2);
}

}  // namespace
