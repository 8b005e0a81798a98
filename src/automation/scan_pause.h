// The pause between two friend scans: a whole number of minutes drawn
// between the two bounds the user typed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace automation {

// A uniform source of non-negative numbers (any will do; tests fix one).
using RandomSource = std::function<uint64_t()>;
// A source seeded from the system's entropy.
RandomSource SystemRandom();

// Minutes between `lower_text` and `upper_text`, both included: each bound
// read as a whole number (leading digits; none gives 0), a negative one as
// 0, the two swapped when the first is the greater. m = lower + (a random
// number modulo (upper - lower + 1)).
int64_t ScanPauseMinutes(std::string_view lower_text, std::string_view upper_text,
                         const RandomSource& random);

// The progress text after visit `done` of `rows`: the whole part of
// done / rows × 100, then "%". A list emptied under the scan reads "0%".
std::string ProgressText(int done, int rows);

}  // namespace automation
