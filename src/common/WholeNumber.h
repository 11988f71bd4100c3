#pragma once
// WholeNumber: the one way a double that came from outside (a service answer,
// a stored row, a typed option) or from arithmetic on one becomes an integer.
// A cast of a value that is not finite or lies beyond the integer's range is
// undefined behaviour, so every such conversion asks here and handles "no".

#include <cstdint>
#include <optional>

namespace WholeNumber {

// The whole number nearest to value, halves away from zero, when value is
// finite and the result fits in 64 bits; nothing otherwise.
std::optional<std::int64_t> Rounded(double value);
// The whole part of value (toward zero), under the same conditions.
std::optional<std::int64_t> Truncated(double value);
// The largest whole number not above value, under the same conditions.
std::optional<std::int64_t> Floored(double value);
// The same three for an int: nothing also when the result does not fit in 32 bits.
std::optional<int> RoundedInt(double value);
std::optional<int> TruncatedInt(double value);
std::optional<int> FlooredInt(double value);

}  // namespace WholeNumber
