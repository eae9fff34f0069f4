#pragma once
// Reads the members of one of the kit's settings assets ("ModSettingsData",
// "CommonSettingsData") into fields: a missing member keeps the field's value, a member
// of the wrong kind is logged as a warning and keeps it too. Also the environment
// overrides of settings (addresses and tokens set outside the shipped files).
//
//   KitSettingsReader in(json, "CommonSettingsData");
//   in.Read("PolicyLink", settings.PolicyLink);
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace ZeoPlugins {

class KitSettingsReader {
public:
    KitSettingsReader(const nlohmann::json& json, std::string_view assetName);

    void Read(std::string_view member, bool& field) const;
    void Read(std::string_view member, int& field) const;
    void Read(std::string_view member, std::string& field) const;
    void Read(std::string_view member, std::vector<std::string>& field) const;
    // The array of objects under `member`, or none (logged when it is not an array).
    const nlohmann::json* Array(std::string_view member) const;
    // A text member of one array element ("" when missing or not text).
    static std::string TextOf(const nlohmann::json& element, std::string_view member);

    // The environment variable's value when it is set (an empty value counts: it
    // clears the setting).
    static std::optional<std::string> Environment(const char* name);
    // Addresses separated by commas, spaces or new lines; empty parts dropped.
    static std::vector<std::string> SplitList(std::string_view text);

private:
    const nlohmann::json* Member(std::string_view member) const;
    void WrongKind(std::string_view member, std::string_view expected) const;

    const nlohmann::json& json_;
    std::string asset_;
};

}  // namespace ZeoPlugins
