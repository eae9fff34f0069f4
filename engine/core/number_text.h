#pragma once
// Numbers a person types (command-line values): a whole number in a range, or a
// length of time in seconds. Text that is not exactly such a number (a sign where none
// belongs, a fraction, trailing letters, a value past the range) is an error that says
// what was expected.
#include <cstdint>
#include <string_view>

#include "engine/core/result.h"

namespace engine {

// Decimal digits only, between `min` and `max` inclusive.
Result<uint64_t> ParseWholeNumber(std::string_view text, uint64_t min, uint64_t max);

// A finite decimal number of seconds above zero and at most `max`.
Result<double> ParseSeconds(std::string_view text, double max);

}  // namespace engine
