/*
 * Turns typed text into a range-checked number, or an Error that quotes the text and says what was
 * expected. Both parsers first reject text that is not wholly a number, then values outside the
 * range, so the two messages stay distinct.
 */
#include "engine/core/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/float_text.h"

namespace engine {

Result<uint64_t> ParseWholeNumber(std::string_view text, uint64_t min, uint64_t max) {
    const std::string expected = "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no sign and no blanks, so "-1", "+1" and " 1" fail here.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error == std::errc::invalid_argument || stop != end)
        return Error{"'" + std::string(text) + "' is not " + expected};
    // On overflow from_chars consumes the digits but leaves value at 0, so without the error check
    // an oversized number would pass as 0 when min is 0.
    if (error == std::errc::result_out_of_range || value < min || value > max)
        return Error{std::string(text) + " is out of range; expected " + expected};
    return value;
}

Result<double> ParseSeconds(std::string_view text, double max) {
    char maxText[32];
    std::snprintf(maxText, sizeof maxText, "%.15g", max);
    const std::string expected = "a number of seconds above 0 and at most " + std::string(maxText);
    double value = 0;
    const char* end = text.data() + text.size();
    // Digits, a point and an exponent only: no "inf", "nan" or hexadecimal forms.
    const auto [stop, error] = FloatFromChars(text.data(), end, value);
    // This tests characters only; their arrangement is judged by the parse and by stop != end.
    const bool digitsOnly = text.find_first_not_of("0123456789.eE+-") == std::string_view::npos;
    if (text.empty() || !digitsOnly || error == std::errc::invalid_argument || stop != end)
        return Error{"'" + std::string(text) + "' is not " + expected};
    if (error == std::errc::result_out_of_range || !std::isfinite(value) || value <= 0 || value > max)
        return Error{std::string(text) + " is out of range; expected " + expected};
    return value;
}

}  // namespace engine
