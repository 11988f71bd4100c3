/*
 * Turns a double into a 64-bit or 32-bit integer: each public function first rounds, truncates or
 * floors it, then one template refuses a value that is not finite or lies outside the target
 * type's range before casting.
 */
#include "common/WholeNumber.h"

#include <cmath>
#include <limits>

namespace WholeNumber {
namespace {

// 2^63 is exact as a double; every double strictly inside (-2^63 - 1, 2^63)
// whose fraction is gone converts without overflow.
constexpr double twoTo63 = 9223372036854775808.0;

template <typename Integer>
std::optional<Integer> converted(double whole) {
    if (!std::isfinite(whole)) return std::nullopt;
    if constexpr (sizeof(Integer) == 8) {
        // The int64 maximum becomes 2^63 as a double, so comparing against it would let 2^63
        // through; the exact bound refuses 2^63, while -2^63, the minimum itself, converts.
        if (whole >= twoTo63 || whole < -twoTo63) return std::nullopt;
    } else {
        if (whole > std::numeric_limits<Integer>::max() || whole < std::numeric_limits<Integer>::min())
            return std::nullopt;
    }
    return static_cast<Integer>(whole);
}

}  // namespace

std::optional<std::int64_t> Rounded(double value) { return converted<std::int64_t>(std::round(value)); }
std::optional<std::int64_t> Truncated(double value) { return converted<std::int64_t>(std::trunc(value)); }
std::optional<std::int64_t> Floored(double value) { return converted<std::int64_t>(std::floor(value)); }
std::optional<int> RoundedInt(double value) { return converted<int>(std::round(value)); }
std::optional<int> TruncatedInt(double value) { return converted<int>(std::trunc(value)); }
std::optional<int> FlooredInt(double value) { return converted<int>(std::floor(value)); }

}  // namespace WholeNumber
