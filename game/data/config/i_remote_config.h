#pragma once
// What the game's tuning needs from the remote configuration service: registering a
// default text per key before the service starts, and reading a key's current text.
// Values travel as text: integers in decimal, booleans "True" / "False" (read in any
// letter case). The typed reads are built on GetStringCustomConfig, so a service
// implements two calls:
//
//   class ZeoRemoteConfig : public Consts::IRemoteConfig {
//       bool SetRuntimeCustomConfig(std::string_view key, std::string_view value) override;
//       std::optional<std::string> GetStringCustomConfig(std::string_view key) const override;
//   };
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Consts {

// Key -> value text, in registration order.
using ConfigDefaults = std::vector<std::pair<std::string, std::string>>;

class IRemoteConfig {
public:
    virtual ~IRemoteConfig() = default;

    // Registers the default text of a key. False when the key is empty or already
    // registered (the first registration wins).
    virtual bool SetRuntimeCustomConfig(std::string_view key, std::string_view value) = 0;
    // The key's current text; none when nobody registered the key.
    virtual std::optional<std::string> GetStringCustomConfig(std::string_view key) const = 0;

    bool SetDefault(std::string_view key, std::string_view value) { return SetRuntimeCustomConfig(key, value); }
    // Without this a string literal would pick the bool form.
    bool SetDefault(std::string_view key, const char* value) { return SetRuntimeCustomConfig(key, value); }
    bool SetDefault(std::string_view key, int32_t value);
    bool SetDefault(std::string_view key, int64_t value);
    bool SetDefault(std::string_view key, bool value);
    // Registers every pair in order; returns how many were accepted.
    int SetDefaults(const ConfigDefaults& defaults);

    // Absent keys and texts that do not parse read as false / 0.
    bool GetBoolCustomConfig(std::string_view key) const;
    int32_t GetIntCustomConfig(std::string_view key) const;
    int64_t GetLongCustomConfig(std::string_view key) const;
    float GetFloatCustomConfig(std::string_view key) const;
    double GetDoubleCustomConfig(std::string_view key) const;

    // The text forms used above.
    static std::string BoolText(bool value) { return value ? "True" : "False"; }
    static std::optional<bool> ParseBool(std::string_view text);
    static std::optional<int64_t> ParseInteger(std::string_view text);
    static std::optional<double> ParseReal(std::string_view text);
};

}  // namespace Consts
