#pragma once
// A remote configuration held in memory: registration as the real service does it
// (empty and repeated keys refused, the first one wins) and values a test sets as if
// a fetch had brought them.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/data/config/i_remote_config.h"

namespace kestrel::test {

class FakeRemoteConfig final : public Consts::IRemoteConfig {
public:
    bool SetRuntimeCustomConfig(std::string_view key, std::string_view value) override {
        if (key.empty() || Find(key)) return false;
        entries.emplace_back(std::string(key), std::string(value));
        return true;
    }
    std::optional<std::string> GetStringCustomConfig(std::string_view key) const override {
        const auto* entry = Find(key);
        return entry ? std::optional<std::string>(entry->second) : std::nullopt;
    }

    // A fetched value: replaces a registered key's text, or adds the key.
    void Fetched(const std::string& key, std::string value) {
        if (auto* entry = Find(key)) entry->second = std::move(value);
        else entries.emplace_back(key, std::move(value));
    }

    Consts::ConfigDefaults entries;

private:
    const std::pair<std::string, std::string>* Find(std::string_view key) const {
        for (const auto& e : entries)
            if (e.first == key) return &e;
        return nullptr;
    }
    std::pair<std::string, std::string>* Find(std::string_view key) {
        return const_cast<std::pair<std::string, std::string>*>(std::as_const(*this).Find(key));
    }
};

}  // namespace kestrel::test
