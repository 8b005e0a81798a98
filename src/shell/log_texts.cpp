// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/log_texts.h"

#include <cassert>

namespace shell {

// Builds a line by finding its kind's row and alternating texts with data: kTopUp with "米" gives
// "加食材米成功 ！   ".
const LineText& TextOf(LineKind kind) {
  for (const LineText& row : kLineTexts) {
    if (row.kind == kind) return row;
  }
  assert(false && "every kind but kOther has a row");
  return kLineTexts[0];
}

std::string FormatLine(LineKind kind, std::initializer_list<std::string_view> data) {
  const LineText& row = TextOf(kind);
  assert(static_cast<int>(data.size()) == row.data);
  std::string line(row.texts[0]);
  int i = 0;
  for (std::string_view piece : data) {
    // Without asserts, surplus pieces are dropped here, and too few end the line early.
    if (i >= row.data) break;
    line += piece;
    line += row.texts[static_cast<std::size_t>(++i)];
  }
  return line;
}

}  // namespace shell
