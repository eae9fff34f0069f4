#pragma once
// Floating-point numbers to and from text, the one way every part of the engine and the
// game converts them. The same contract as std::from_chars / std::to_chars in their
// general form: no leading white space or '+', no locale, "inf" and "nan" read in any
// case; written text is the shortest that reads back as the same value, in fixed or
// scientific notation, whichever is shorter (fixed on a tie).
//
// Where the standard library has these for floating point, they are used; the browser
// build's library does not, and takes the portable forms below. Both are always built
// so that the tests and the fuzz target can hold one against the other.
#include <charconv>

namespace engine {

std::from_chars_result FloatFromChars(const char* first, const char* last, double& value);
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);
// The shortest text that reads back as `value`; errc::value_too_large when it does not fit.
std::to_chars_result FloatToChars(char* first, char* last, double value);
std::to_chars_result FloatToChars(char* first, char* last, float value);

namespace portable {
// On the C library's strtod / snprintf in the "C" locale: the library's own behaviour
// at the edges is taken only where it is the same on every platform we build for.
std::from_chars_result FromChars(const char* first, const char* last, double& value);
std::from_chars_result FromChars(const char* first, const char* last, float& value);
std::to_chars_result ToChars(char* first, char* last, double value);
std::to_chars_result ToChars(char* first, char* last, float value);
}  // namespace portable

}  // namespace engine
