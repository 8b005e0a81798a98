// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/cuisine.h"

namespace game {

// Maps a cuisine number to a string literal, which nobody frees; `unknown` is returned as passed,
// nullptr included.
const char* CuisineName(int64_t s, const char* unknown) {
  switch (s) {
    case 1:
      return "川";
    case 2:
      return "鲁";
    case 3:
      return "粤";
    case 4:
      return "湘";
    default:
      return unknown;
  }
}

}  // namespace game
