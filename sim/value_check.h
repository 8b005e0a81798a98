// SPDX-License-Identifier: GPL-3.0-or-later
// Internal: the checks of a recognised request's values against the world's
// state (the frame's shape has passed by then).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ladlewise_sim/frame.h"
#include "ladlewise_sim/request_table.h"

namespace sim {

// "" when every value of `request` (a body of `info`) lies in its range and
// names what the world knows, and the site byte is that of the restaurant
// the request addresses; else why not.
std::string CheckValues(const RequestInfo& info, const Request& request,
                        const CheckContext& context);

// A whole number written plainly: "0", or an optional "-" and digits
// without a leading zero. nullopt for anything else, and beyond 64 bits.
std::optional<int64_t> PlainWhole(std::string_view text);

// A QQ number as the game writes it: 1 to 4294967295 in plain decimal.
std::optional<uint32_t> QqNumber(std::string_view text);

}  // namespace sim
