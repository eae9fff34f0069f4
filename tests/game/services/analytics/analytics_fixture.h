/*
 * Tests drive the kit's singletons through the fixture's pointers and then judge them by what was
 * written to disk. StartEngine builds the engine, fetches the pointers again and sets the switches
 * and tokens to a known state. The data folder outlives each engine, so calling it again inside a
 * test imitates a restart with stored keys and records intact. The readers parse the files anew on
 * each call, so a result is a snapshot and does not follow later events.
 */
#pragma once
// A fresh engine on a temporary data folder with the kit's analytics components on the
// kit object, analytics and the cloud switched on, attribution on with a small token
// table, and readers for the two local record files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/services/analytics/analytics_parameter.h"
#include "game/services/analytics/event_level_play.h"
#include "game/services/analytics/zeo_analytics.h"
#include "game/services/analytics/zeo_token_attribution.h"
#include "tests/support/temp_dir.h"

namespace analytics_test {

using Json = nlohmann::json;

// Builds a text parameter as it stands in the cloud file; the whole entry is compared, so the type
// word has to match as well.
inline Json S(const std::string& name, const std::string& value) {
    return {{"name", name}, {"type", "string"}, {"value", value}};
}
// The value is 64-bit so that large amounts fit. The JSON library compares numbers by value, so
// the unsigned number it parses from the file still equals this signed one.
inline Json L(const std::string& name, int64_t value) { return {{"name", name}, {"type", "long"}, {"value", value}}; }
// To the JSON library 1 and 1.0 are equal, so it is the type word that tells a real parameter from
// a whole one.
inline Json R(const std::string& name, double value) { return {{"name", name}, {"type", "double"}, {"value", value}}; }

// A missing file gives an empty list, so tests can count before the first event. A line cut short
// makes the parse throw.
inline std::vector<Json> ReadLines(const std::filesystem::path& file) {
    std::vector<Json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(Json::parse(line));
    return out;
}

class KitFixture : public ::testing::Test {
protected:
    KitFixture() {
        // Must come before StartEngine, which reads the variable; otherwise an address set on the
        // developer's machine would receive the test events.
        unsetenv("KESTREL_ANALYTICS_URL");
        engine::Debug::SetStderrEnabled(false);
        StartEngine();
    }
    ~KitFixture() override { engine::Debug::SetStderrEnabled(true); }

    // A new run on the same data folder.
    void StartEngine() {
        // The old engine goes first, so two engines never use the data folder at the same time.
        eng.reset();
        eng.emplace(engine::EngineOptions{7, dir.str()});
        analytics = &Zeo::MOD::ZeoAnalytics::Instance();
        attribution = &Zeo::MOD::ZeoTokenAttribution::Instance();
        level = &Zeo::MOD::EventLevelPlay::Instance();
        // Set again on each start, so a switch that a test turned off is back on after a restart.
        analytics->EnableAnalytics = true;
        analytics->IsCloudInitialized = true;
        attribution->SetTokenTable(Zeo::MOD::TokenTable({{"main_setting", "tok_ms", ""},
                                                         {"level_start", "tok_ls", ""},
                                                         {"level_end", "tok_le", ""},
                                                         {"gameplay_next", "tok_gn", ""},
                                                         {"free_unit_click", "tok_fu", ""},
                                                         {"setting_sound", "tok_ss", ""},
                                                         {"spend_virtual_currency", "tok_sv", ""},
                                                         {"ad_reward_loaded", "tok_rl", ""},
                                                         {"general_user_active", "tok_ua", ""},
                                                         {"unit_offer_buy", "tok_ob", ""},
                                                         {"no_token", "", ""}}));
        attribution->enableTokenAttribution = true;
    }

    std::filesystem::path EventsFile() const { return dir / "analytics" / "events.jsonl"; }
    std::filesystem::path AttributionFile() const { return dir / "analytics" / "attribution.jsonl"; }
    std::vector<Json> Events() const { return ReadLines(EventsFile()); }
    std::vector<Json> Attribution() const { return ReadLines(AttributionFile()); }

    // Cloud events only (user properties left out), by name.
    std::vector<Json> CloudEvents(const std::string& name = {}) const {
        // An empty name matches all events. File order is kept, so back() is the newest.
        std::vector<Json> out;
        for (auto& e : Events())
            if (e["kind"] == "event" && (name.empty() || e["name"] == name)) out.push_back(e);
        return out;
    }
    std::vector<std::string> CloudNames() const {
        std::vector<std::string> out;
        for (auto& e : CloudEvents()) out.push_back(e["name"]);
        return out;
    }
    std::vector<Json> Properties() const {
        std::vector<Json> out;
        for (auto& e : Events())
            if (e["kind"] == "user_property") out.push_back(e);
        return out;
    }
    // Attribution lines hold the name under "event", and revenue lines are left out by their kind.
    std::vector<Json> Tracked(const std::string& name = {}) const {
        std::vector<Json> out;
        for (auto& e : Attribution())
            if (e["kind"] == "event" && (name.empty() || e["event"] == name)) out.push_back(e);
        return out;
    }

    // Declared before the engine so that it is destroyed after it, while nothing uses the folder
    // any more.
    kestrel::test::TempDir dir;
    std::optional<engine::Engine> eng;
    Zeo::MOD::ZeoAnalytics* analytics = nullptr;
    Zeo::MOD::ZeoTokenAttribution* attribution = nullptr;
    Zeo::MOD::EventLevelPlay* level = nullptr;
};

}  // namespace analytics_test
