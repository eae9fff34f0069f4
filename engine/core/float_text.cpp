#include "engine/core/float_text.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace engine {
namespace portable {
namespace float_text_detail {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// True when [p, last) starts with `word` in any case.
bool StartsWithWord(const char* p, const char* last, const char* word) {
    const size_t n = std::strlen(word);
    if (static_cast<size_t>(last - p) < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (Lower(p[i]) != word[i]) return false;
    return true;
}

// The length of the number at the start of [first, last) in from_chars' general form,
// or 0 when there is none. `special` is set for inf and nan.
size_t MatchNumber(const char* first, const char* last, bool& special) {
    special = false;
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (StartsWithWord(p, last, "inf")) {
        special = true;
        return static_cast<size_t>(p + (StartsWithWord(p, last, "infinity") ? 8 : 3) - first);
    }
    if (StartsWithWord(p, last, "nan")) {
        special = true;
        p += 3;
        // nan(n-char-sequence), taken only when closed.
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last && (IsDigit(*q) || (Lower(*q) >= 'a' && Lower(*q) <= 'z') || *q == '_')) ++q;
            if (q != last && *q == ')') p = q + 1;
        }
        return static_cast<size_t>(p - first);
    }
    size_t digits = 0;
    while (p != last && IsDigit(*p)) ++p, ++digits;
    if (p != last && *p == '.') {
        ++p;
        while (p != last && IsDigit(*p)) ++p, ++digits;
    }
    if (digits == 0) return 0;
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        if (q != last && IsDigit(*q)) {
            while (q != last && IsDigit(*q)) ++q;
            p = q;
        }
    }
    return static_cast<size_t>(p - first);
}

template <class F>
std::from_chars_result Parse(const char* first, const char* last, F& value) {
    bool special = false;
    const size_t length = MatchNumber(first, last, special);
    if (length == 0) return {first, std::errc::invalid_argument};
    const std::string text(first, length);
    if (special) {
        const bool negative = text[0] == '-';
        const bool inf = Lower(text[negative ? 1 : 0]) == 'i';
        const F v = inf ? std::numeric_limits<F>::infinity() : std::numeric_limits<F>::quiet_NaN();
        value = negative ? -v : v;
        return {first + length, std::errc()};
    }
    errno = 0;
    char* end = nullptr;
    F v;
    if constexpr (sizeof(F) == sizeof(float)) v = std::strtof(text.c_str(), &end);
    else v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return {first, std::errc::invalid_argument};
    // Past the largest finite value, or below the smallest subnormal of a number that is
    // not zero: out of range, and the value stays as it was.
    if (std::isinf(v)) return {first + length, std::errc::result_out_of_range};
    if (v == 0 && errno == ERANGE) return {first + length, std::errc::result_out_of_range};
    value = v;
    return {first + length, std::errc()};
}

std::to_chars_result Put(char* first, char* last, const std::string& text) {
    if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::copy(text.begin(), text.end(), first);
    return {first + text.size(), std::errc()};
}

// The shortest digits that read back as `value` (finite, positive), and the decimal
// exponent of the first: value ~ d.ddd x 10^exponent.
template <class F>
F ReadBack(const char* text) {
    if constexpr (sizeof(F) == sizeof(float)) return std::strtof(text, nullptr);
    else return std::strtod(text, nullptr);
}

// The digits d.ddd of `digits` moved one unit in the last place up or down, with the
// carry or borrow running into the exponent; false when there is no such neighbour.
bool Neighbour(std::string& digits, int& exponent, int step) {
    int i = static_cast<int>(digits.size()) - 1;
    if (step > 0) {
        while (i >= 0 && digits[static_cast<size_t>(i)] == '9') digits[static_cast<size_t>(i--)] = '0';
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        } else {
            ++digits[static_cast<size_t>(i)];
        }
        return true;
    }
    while (i >= 0 && digits[static_cast<size_t>(i)] == '0') digits[static_cast<size_t>(i--)] = '9';
    if (i < 0) return false;
    --digits[static_cast<size_t>(i)];
    if (digits[0] == '0') return false;  // fewer digits: a shorter precision covers it
    return true;
}

template <class F>
bool ReadsBack(const std::string& digits, int exponent, F value) {
    std::string text = digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(exponent);
    return ReadBack<F>(text.c_str()) == value;
}

// The shortest digits that read back as `value` (finite, positive), and the decimal
// exponent of the first: value ~ d.ddd x 10^exponent. At each length the correctly
// rounded digits come first, then their neighbours a unit in the last place away,
// nearer one first.
template <class F>
void ShortestDigits(F value, std::string& digits, int& exponent) {
    constexpr int kMaxDigits = sizeof(F) == sizeof(float) ? 9 : 17;
    char buffer[64];
    for (int precision = 1; precision <= kMaxDigits; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, static_cast<double>(value));
        const char* e = std::strchr(buffer, 'e');
        digits.clear();
        for (const char* p = buffer; p != e; ++p)
            if (IsDigit(*p)) digits.push_back(*p);
        exponent = std::atoi(e + 1);
        if (ReadBack<F>(buffer) == value || precision == kMaxDigits) break;
        // The rounded text lies on one side of the value; its neighbour on the other
        // side is the nearer of the two.
        const int towards = ReadBack<F>(buffer) < value ? 1 : -1;
        bool found = false;
        for (const int step : {towards, -towards}) {
            std::string d = digits;
            int x = exponent;
            if (Neighbour(d, x, step) && ReadsBack(d, x, value)) {
                digits = d, exponent = x, found = true;
                break;
            }
        }
        if (found) break;
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

template <class F>
std::to_chars_result Write(char* first, char* last, F value) {
    std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) return Put(first, last, sign + "nan");
    if (std::isinf(value)) return Put(first, last, sign + "inf");
    if (value == 0) return Put(first, last, sign + "0");
    std::string digits;
    int exponent = 0;
    ShortestDigits(std::fabs(value), digits, exponent);
    const int n = static_cast<int>(digits.size());

    std::string fixed;
    if (exponent >= n - 1) {
        // A whole number: of the texts this long that read back, the value's own digits
        // lie closest to it, as the standard conversion picks (-6704632320, not
        // -6704632300, for that float).
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(value)));
        fixed = whole;
    } else if (exponent >= 0) {
        fixed = digits.substr(0, static_cast<size_t>(exponent) + 1) + "." +
                digits.substr(static_cast<size_t>(exponent) + 1);
    } else {
        fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    std::string scientific = digits.substr(0, 1);
    if (n > 1) scientific += "." + digits.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    scientific += exp;
    return Put(first, last, sign + (scientific.size() < fixed.size() ? scientific : fixed));
}

}  // namespace float_text_detail

std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return float_text_detail::Parse(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
    return float_text_detail::Parse(first, last, value);
}
std::to_chars_result ToChars(char* first, char* last, double value) {
    return float_text_detail::Write(first, last, value);
}
std::to_chars_result ToChars(char* first, char* last, float value) {
    return float_text_detail::Write(first, last, value);
}

}  // namespace portable

#ifdef __cpp_lib_to_chars
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}
std::to_chars_result FloatToChars(char* first, char* last, double value) { return std::to_chars(first, last, value); }
std::to_chars_result FloatToChars(char* first, char* last, float value) { return std::to_chars(first, last, value); }
#else
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
    return portable::FromChars(first, last, value);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
    return portable::FromChars(first, last, value);
}
std::to_chars_result FloatToChars(char* first, char* last, double value) {
    return portable::ToChars(first, last, value);
}
std::to_chars_result FloatToChars(char* first, char* last, float value) {
    return portable::ToChars(first, last, value);
}
#endif

}  // namespace engine
