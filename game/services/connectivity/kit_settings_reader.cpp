/*
 * Copies settings from parsed JSON into typed fields, and reads overrides from the environment.
 * Each Read looks its member up through Member and assigns only when the kind fits, so the
 * defaults already in the fields survive bad input. WrongKind writes the one warning they share,
 * naming the asset and the member.
 */
#include "game/services/connectivity/kit_settings_reader.h"

#include <cstdlib>
#include <limits>

#include "engine/core/log.h"

namespace ZeoPlugins {

// The JSON is held by reference and must outlive the reader; the asset name is copied.
KitSettingsReader::KitSettingsReader(const nlohmann::json& json, std::string_view assetName)
    : json_(json), asset_(assetName) {}

const nlohmann::json* KitSettingsReader::Member(std::string_view member) const {
    // A root that is not an object counts as having no members, so every field keeps its value
    // without a warning.
    if (!json_.is_object()) return nullptr;
    const auto it = json_.find(member);
    return it == json_.end() ? nullptr : &*it;
}

void KitSettingsReader::WrongKind(std::string_view member, std::string_view expected) const {
    engine::Debug::LogWarning(asset_ + ": " + std::string(member) + " is not " + std::string(expected) +
                              "; kept its default");
}

void KitSettingsReader::Read(std::string_view member, bool& field) const {
    const nlohmann::json* v = Member(member);
    if (!v) return;
    if (v->is_boolean()) field = v->get<bool>();
    else WrongKind(member, "a boolean");
}

void KitSettingsReader::Read(std::string_view member, int& field) const {
    const nlohmann::json* v = Member(member);
    if (!v) return;
    // The range is tested in 64 bits before narrowing: 3000000000 exceeds 2147483647, so it is
    // logged and the field stays. 30.0 is refused too, being stored as a floating-point number.
    if (v->is_number_integer() && v->get<int64_t>() >= std::numeric_limits<int>::min() &&
        v->get<int64_t>() <= std::numeric_limits<int>::max())
        field = static_cast<int>(v->get<int64_t>());
    else WrongKind(member, "a 32-bit integer");
}

void KitSettingsReader::Read(std::string_view member, std::string& field) const {
    const nlohmann::json* v = Member(member);
    if (!v) return;
    if (v->is_string()) field = v->get<std::string>();
    else WrongKind(member, "a text");
}

void KitSettingsReader::Read(std::string_view member, std::vector<std::string>& field) const {
    const nlohmann::json* v = Member(member);
    if (!v) return;
    if (!v->is_array()) return WrongKind(member, "an array of texts");
    // Collected aside, so one element of the wrong kind leaves the whole field untouched instead
    // of half filled. An empty array is valid and empties the field.
    std::vector<std::string> out;
    for (const auto& e : *v) {
        if (!e.is_string()) return WrongKind(member, "an array of texts");
        out.push_back(e.get<std::string>());
    }
    field = std::move(out);
}

const nlohmann::json* KitSettingsReader::Array(std::string_view member) const {
    const nlohmann::json* v = Member(member);
    if (!v) return nullptr;
    if (!v->is_array()) {
        WrongKind(member, "an array");
        return nullptr;
    }
    return v;
}

std::string KitSettingsReader::TextOf(const nlohmann::json& element, std::string_view member) {
    if (!element.is_object()) return {};
    const auto it = element.find(member);
    return it != element.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::optional<std::string> KitSettingsReader::Environment(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

// For "a, b" the comma stores "a", the space finds nothing collected and adds nothing, and the end
// of the text stores "b".
std::vector<std::string> KitSettingsReader::SplitList(std::string_view text) {
    std::vector<std::string> out;
    std::string current;
    for (const char c : text) {
        if (c == ',' || c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            if (!current.empty()) out.push_back(std::move(current));
            // A moved-from string has unspecified contents, so it is cleared before the next part.
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) out.push_back(std::move(current));
    return out;
}

}  // namespace ZeoPlugins
