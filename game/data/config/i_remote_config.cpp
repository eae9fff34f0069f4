/*
 * Turns remote configuration texts into typed values and typed defaults into texts. Registration
 * funnels through SetRuntimeCustomConfig and the typed reads start from GetStringCustomConfig, so
 * a service supplies only those two. The parsers return none for text that is not wholly of their
 * kind; the Get functions flatten that, and an absent key, to false or 0. A caller that must tell
 * a bad text from a real 0 has to read the string and parse it itself.
 */
#include "game/data/config/i_remote_config.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/float_text.h"

namespace Consts {
namespace {

// The result is a view into the caller's text, and is empty when the text is all white space. The
// casts matter because isspace is undefined for negative char values.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The size test must come first: std::equal reads as many characters of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

bool IRemoteConfig::SetDefault(std::string_view key, int32_t value) {
    return SetRuntimeCustomConfig(key, std::to_string(value));
}
bool IRemoteConfig::SetDefault(std::string_view key, int64_t value) {
    return SetRuntimeCustomConfig(key, std::to_string(value));
}
bool IRemoteConfig::SetDefault(std::string_view key, bool value) {
    return SetRuntimeCustomConfig(key, BoolText(value));
}

// A refused pair does not stop the loop. With keys a, b, a the second a is refused as already
// registered, so the result is 2.
int IRemoteConfig::SetDefaults(const ConfigDefaults& defaults) {
    int accepted = 0;
    for (const auto& [key, value] : defaults)
        if (SetRuntimeCustomConfig(key, value)) ++accepted;
    return accepted;
}

// Only the two words count, so "1" and "yes" give none.
std::optional<bool> IRemoteConfig::ParseBool(std::string_view text) {
    text = Trim(text);
    if (EqualsIgnoreCase(text, "true")) return true;
    if (EqualsIgnoreCase(text, "false")) return false;
    return std::nullopt;
}

std::optional<int64_t> IRemoteConfig::ParseInteger(std::string_view text) {
    text = Trim(text);
    // from_chars does not accept a leading plus sign, so it is dropped here.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing must end exactly at the end of the text: "12px" stops at the p and gives none
    // instead of 12.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> IRemoteConfig::ParseReal(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = engine::FloatFromChars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool IRemoteConfig::GetBoolCustomConfig(std::string_view key) const {
    const auto text = GetStringCustomConfig(key);
    return text ? ParseBool(*text).value_or(false) : false;
}

int32_t IRemoteConfig::GetIntCustomConfig(std::string_view key) const {
    const auto text = GetStringCustomConfig(key);
    // Parsing in 64 bits first lets the range test see the real number: "3000000000" parses,
    // exceeds 2147483647 and reads as 0 instead of wrapping.
    const auto value = text ? ParseInteger(*text) : std::nullopt;
    // Out of 32-bit range is not a 32-bit number: read as 0 like any other bad text.
    if (!value || *value < std::numeric_limits<int32_t>::min() || *value > std::numeric_limits<int32_t>::max())
        return 0;
    return static_cast<int32_t>(*value);
}

int64_t IRemoteConfig::GetLongCustomConfig(std::string_view key) const {
    const auto text = GetStringCustomConfig(key);
    return text ? ParseInteger(*text).value_or(0) : 0;
}

float IRemoteConfig::GetFloatCustomConfig(std::string_view key) const {
    return static_cast<float>(GetDoubleCustomConfig(key));
}

double IRemoteConfig::GetDoubleCustomConfig(std::string_view key) const {
    const auto text = GetStringCustomConfig(key);
    return text ? ParseReal(*text).value_or(0.0) : 0.0;
}

}  // namespace Consts
