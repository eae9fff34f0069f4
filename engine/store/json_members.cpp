/*
 * Cuts the text of a JSON object into key and value slices without decoding them, and turns raw
 * bytes into valid, shortened UTF-8. Splitter moves one index forward over the text: a slice runs
 * from the index before a Skip call to the index after it. The slices are views, so the text given
 * to SplitJsonObject must outlive the result.
 */
#include "engine/store/json_members.h"

#include <cstdint>

namespace engine {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

class Splitter {
public:
    explicit Splitter(std::string_view text) : s_(text) {}

    JsonMembers Run() {
        JsonMembers out;
        SkipSpace();
        if (!Take('{')) return Broken(out, "the text is not a JSON object");
        SkipSpace();
        if (Take('}')) return Finish(out);
        for (;;) {
            SkipSpace();
            const size_t keyStart = i_;
            if (!Peek('"') || !SkipString()) return Broken(out, "expected a member's name in quotes");
            const std::string_view key = s_.substr(keyStart, i_ - keyStart);
            SkipSpace();
            if (!Take(':')) return Broken(out, "expected ':' after a member's name");
            SkipSpace();
            const size_t valueStart = i_;
            if (!SkipValue()) return Broken(out, "a member's value is cut off or its brackets do not match");
            out.members.push_back({key, s_.substr(valueStart, i_ - valueStart)});
            SkipSpace();
            // A name must follow a comma: {"a":1,} gives the member a and damage at byte 7 of 8.
            if (Take(',')) continue;
            if (Take('}')) return Finish(out);
            return Broken(out, "expected ',' or '}' after a member");
        }
    }

private:
    JsonMembers& Finish(JsonMembers& out) {
        SkipSpace();
        if (i_ != s_.size()) return Broken(out, "text follows the object's closing brace");
        return out;
    }
    JsonMembers& Broken(JsonMembers& out, const char* why) {
        out.damage = std::string(why) + " (at byte " + std::to_string(i_) + " of " + std::to_string(s_.size()) + ")";
        return out;
    }

    void SkipSpace() {
        while (i_ < s_.size() && IsSpace(s_[i_])) ++i_;
    }
    bool Peek(char c) const { return i_ < s_.size() && s_[i_] == c; }
    bool Take(char c) {
        if (!Peek(c)) return false;
        ++i_;
        return true;
    }

    // At an opening quote; ends after the closing one.
    bool SkipString() {
        ++i_;
        while (i_ < s_.size()) {
            const char c = s_[i_++];
            // The byte after a backslash is passed unseen, so an escaped quote does not end the
            // string.
            if (c == '\\') {
                if (i_ == s_.size()) return false;
                ++i_;
            } else if (c == '"') {
                return true;
            }
        }
        return false;
    }

    bool SkipValue() {
        if (i_ >= s_.size()) return false;
        const char first = s_[i_];
        if (first == '"') return SkipString();
        if (first == '{' || first == '[') {
            // Holds the closing bracket that each open one waits for, innermost last. For
            // [{"a":1}] it goes ], ]}, ], empty, and the value ends there. Strings are skipped
            // whole, so brackets inside them do not count. Only the pairing is checked, not commas
            // or colons.
            closers_.clear();
            while (i_ < s_.size()) {
                const char c = s_[i_];
                if (c == '"') {
                    if (!SkipString()) return false;
                    continue;
                }
                if (c == '{') {
                    closers_.push_back('}');
                } else if (c == '[') {
                    closers_.push_back(']');
                } else if (c == '}' || c == ']') {
                    if (closers_.empty() || closers_.back() != c) return false;
                    closers_.pop_back();
                    if (closers_.empty()) {
                        ++i_;
                        return true;
                    }
                }
                ++i_;
            }
            return false;
        }
        // A bare word: a number, true, false, null, or anything else up to the next
        // separator, for the caller to refuse.
        const size_t start = i_;
        while (i_ < s_.size()) {
            const char c = s_[i_];
            if (IsSpace(c) || c == ',' || c == '}' || c == ']' || c == '{' || c == '[' || c == '"' || c == ':') break;
            ++i_;
        }
        // Nothing passed means a separator stood where the value should be, as in {"a":,}.
        return i_ > start;
    }

    std::string_view s_;
    size_t i_ = 0;
    std::string closers_;
};

// The length of the well-formed UTF-8 character at the start of `s`, or 0.
size_t Utf8Length(std::string_view s) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    // Reads the first byte unchecked, so s must not be empty.
    const uint8_t b0 = byte(0);
    if (b0 < 0x80) return 1;
    size_t n = 0;
    uint32_t lowest = 0;
    // C0 and C1 could only begin overlong forms of ASCII, and bytes above F4 only codes past
    // 0x10FFFF, so neither is accepted as a start.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 2, lowest = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3, lowest = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4, lowest = 0x10000;
    } else {
        return 0;
    }
    if (s.size() < n) return 0;
    // The shift leaves the lead byte's payload bits: 0x0F for three bytes. E2 82 AC gives 0x2,
    // then 0x82, then 0x20AC.
    uint32_t code = b0 & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
        if ((byte(k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(k) & 0x3F);
    }
    // Refuses a code spelled with more bytes than it needs (E0 80 80 gives 0, below 0x800) and the
    // surrogate range.
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

JsonMembers SplitJsonObject(std::string_view text) { return Splitter(text).Run(); }

std::string EscapeInvalidUtf8(std::string_view bytes) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        if (const size_t n = Utf8Length(bytes.substr(i))) {
            out.append(bytes.substr(i, n));
            i += n;
            continue;
        }
        // Only one byte is given up before trying again, so a character cut short does not swallow
        // the valid text after it: E2 82 followed by "a" becomes \xe2\x82a.
        const auto b = static_cast<uint8_t>(bytes[i++]);
        out += "\\x";
        out += kHex[b >> 4];
        out += kHex[b & 0xF];
    }
    return out;
}

std::string CutText(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    // text[end] is the first byte dropped. While it is a continuation byte the cut would split a
    // character, so it moves back: with a two-byte character at bytes 4 and 5, a limit of 5 cuts
    // at 4. The dots come on top of the limit.
    size_t end = maxBytes;
    while (end > 0 && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end)) + "...";
}

}  // namespace engine
