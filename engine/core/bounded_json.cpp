/*
 * Checks JSON text against size, depth and number limits before building a value from it, and
 * supplies bounded file reading and printable logging of raw bytes. Both parse functions go
 * through one template, which runs the check first and the real parse second, so accepted text is
 * scanned twice. Error texts start with a verb, so that a caller can put the name of the source in
 * front.
 */
#include "engine/core/bounded_json.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <system_error>

namespace engine {
namespace {

// Walks the text once without building anything, stopping at the first fault.
class LimitCheck {
public:
    using Json = nlohmann::json;
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    explicit LimitCheck(std::size_t maxDepth) : maxDepth_(maxDepth) {}

    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(number_integer_t) { return true; }
    bool number_unsigned(number_unsigned_t) { return true; }
    // Integers too large for 64 bits also arrive here as doubles; they pass as long as the double
    // is finite.
    bool number_float(number_float_t value, const string_t&) {
        if (std::isfinite(value)) return true;
        fault_ = "holds a number out of range";
        return false;
    }
    bool string(string_t&) { return true; }
    bool binary(binary_t&) { return true; }
    bool key(string_t&) { return true; }
    bool start_object(std::size_t) { return Enter(); }
    bool end_object() { return Leave(); }
    bool start_array(std::size_t) { return Enter(); }
    bool end_array() { return Leave(); }
    // Id 406 is the library's number overflow error, which it reports as a parse error although
    // the syntax is fine.
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        // The library's text quotes the bytes it read; name the place instead.
        fault_ = (e.id == 406 ? "holds a number out of range at byte " : "is not valid JSON at byte ") +
                 std::to_string(position);
        return false;
    }

    const std::string& fault() const { return fault_; }

private:
    // With maxDepth 2, "[[1]]" reaches depth 2 and passes, while the third bracket of "[[[1]]]"
    // makes it 3 and ends the walk. Scalars never come here, so they add no level.
    bool Enter() {
        if (++depth_ <= maxDepth_) return true;
        fault_ = "is nested deeper than " + std::to_string(maxDepth_) + " levels";
        return false;
    }
    bool Leave() {
        --depth_;
        return true;
    }

    std::size_t maxDepth_;
    std::size_t depth_ = 0;
    std::string fault_;
};

template <class J>
Result<J> Parse(std::string_view text, const JsonLimits& limits) {
    if (std::string fault = CheckJson(text, limits); !fault.empty()) return Error{std::move(fault)};
    // The false argument turns exceptions off, so a failure comes back as a discarded value.
    J json = J::parse(text, nullptr, false);
    if (json.is_discarded()) return Error{"is not valid JSON"};
    return json;
}

}  // namespace

std::string CheckJson(std::string_view text, const JsonLimits& limits) {
    // Size is compared first, so oversized text is never scanned. Text of exactly maxBytes passes.
    if (text.size() > limits.maxBytes)
        return "is " + std::to_string(text.size()) + " bytes, more than the limit of " +
               std::to_string(limits.maxBytes);
    LimitCheck check(limits.maxDepth);
    // The last two arguments demand that nothing follows the value and that comments count as
    // errors.
    const bool ok = nlohmann::json::sax_parse(text, &check, nlohmann::json::input_format_t::json, true, false);
    if (ok) return {};
    return check.fault().empty() ? "is not valid JSON" : check.fault();
}

bool IsBoundedJson(std::string_view text, const JsonLimits& limits) { return CheckJson(text, limits).empty(); }

Result<nlohmann::json> ParseJson(std::string_view text, const JsonLimits& limits) {
    return Parse<nlohmann::json>(text, limits);
}

Result<nlohmann::ordered_json> ParseOrderedJson(std::string_view text, const JsonLimits& limits) {
    return Parse<nlohmann::ordered_json>(text, limits);
}

Result<std::string> ReadBoundedFile(const std::filesystem::path& path, std::size_t maxBytes) {
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing. Folders and
    // pipes are turned away before being opened.
    if (!std::filesystem::is_regular_file(path, ec)) return Error{"is not a readable file"};
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error{"is not a readable file"};
    std::string text;
    char buffer[16384];
    while (in) {
        in.read(buffer, sizeof buffer);
        // The last, short read sets the fail state but still delivers bytes, so gcount is appended
        // before the loop tests the stream again.
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        // Checked after each block: with a limit of 20000, a 50000-byte file is given up at 32768
        // bytes, after two reads.
        if (text.size() > maxBytes) return Error{"is more than the limit of " + std::to_string(maxBytes) + " bytes"};
    }
    if (in.bad()) return Error{"could not be read"};
    return text;
}

std::string PrintableBytes(std::string_view bytes, std::size_t maxChars) {
    std::string out;
    const auto hex = [&](unsigned char c) {
        char buf[5];
        std::snprintf(buf, sizeof buf, "\\x%02X", c);
        out += buf;
    };
    for (std::size_t i = 0; i < bytes.size();) {
        // The limit counts output bytes and is tested between units, so an escape or a UTF-8
        // sequence is never split and the text may run slightly over. The dots appear only when
        // input remains.
        if (out.size() >= maxChars) {
            out += "...";
            break;
        }
        const auto c = static_cast<unsigned char>(bytes[i]);
        // Doubling the backslash keeps a literal "\x41" in the input distinct from an escape
        // written here.
        if (c == '\\') {
            out += "\\\\";
            ++i;
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
            ++i;
        } else if (c < 0x80) {
            hex(c);
            ++i;
        } else {
            // A well-formed UTF-8 sequence (no overlong form, no surrogate) is kept whole.
            const std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
            // Lead bytes C0 and C1 could only start overlong forms and get length 0; those above
            // F4 would pass U+10FFFF.
            bool valid = len > 0 && c <= 0xF4 && i + len <= bytes.size();
            for (std::size_t k = 1; valid && k < len; ++k)
                valid = (static_cast<unsigned char>(bytes[i + k]) & 0xC0) == 0x80;
            if (valid && len == 3) {
                const auto c1 = static_cast<unsigned char>(bytes[i + 1]);
                // E0 followed by less than A0 is overlong; ED followed by A0 or more is a
                // surrogate.
                valid = !(c == 0xE0 && c1 < 0xA0) && !(c == 0xED && c1 >= 0xA0);
            }
            if (valid && len == 4) {
                const auto c1 = static_cast<unsigned char>(bytes[i + 1]);
                // F0 followed by less than 90 is overlong; F4 followed by 90 or more lies beyond
                // U+10FFFF.
                valid = !(c == 0xF0 && c1 < 0x90) && !(c == 0xF4 && c1 >= 0x90);
            }
            if (valid) {
                out.append(bytes.substr(i, len));
                i += len;
            } else {
                // Only one byte is consumed, so decoding picks up again at the next one: ED A0 80
                // comes out as \xED\xA0\x80.
                hex(c);
                ++i;
            }
        }
    }
    return out;
}

}  // namespace engine
