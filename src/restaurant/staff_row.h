// SPDX-License-Identifier: GPL-3.0-or-later
// The staff list's rows from the "epl" member of the own-restaurant reply.
// An entry is comma-separated fields, counted from 1: 1 QQ number, 2 job
// (0 none, 1 cook, else waiter), 4 seconds of work done, 5 the moment the
// stamina runs out (seconds since local 1970-01-01 08:00:00), 7 name,
// 8 NPC flag (0 for a hired friend). Fields 3 and 6 are not read.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace restaurant {

inline constexpr int kStaffFields = 8;

// Columns of 超级列表框2: 0 姓名, 1 ID, 2 体力时间, 3 工作剩余时间,
// 4 体力剩余时间, 5 NPC, 6 剩余时间, 7 剩余体力, 8 工作性质.
using StaffColumns = std::array<std::string, 9>;

// The row of one entry's fields at moment `now`, or nothing for an entry
// with fewer than 8 fields, or one whose job, work, stamina moment or NPC
// flag runs past int64: such an entry is skipped, since the automatic
// upkeep would otherwise act on a row without a QQ number or a stamina
// moment, or on figures the entry never held.
std::optional<StaffColumns> StaffRow(const std::vector<std::string>& fields, int64_t now);

// The rows of the staff list from the serialized JSON form of "epl" (a
// string with its quotes and its TABs escaped as backslash-t). The quotes
// are dropped; without any backslash-t there are no rows, else the pieces
// between them are the entries, in order.
std::vector<StaffColumns> StaffRows(std::string_view epl_json_text, int64_t now);

}  // namespace restaurant
