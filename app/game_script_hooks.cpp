/*
 * Connects the script runner to the game by starting from the engine's locator hooks and filling
 * in drag, record dump and clock. The clock and the records are looked up when a hook is called,
 * so an engine with its services must be current by then.
 */
#include "app/game_script_hooks.h"

#include <chrono>

#include "engine/core/engine.h"
#include "engine/ui/ui_locator.h"
#include "game/battlefield/field_script_drag.h"
#include "game/common/date_clock.h"
#include "game/data/records/data_manager.h"
#include "game/data/records/record_json.h"

void AdvanceGameClock(double seconds) {
    auto& clock = engine::Engine::Current().Service<Puzzle::DateClock>();
    // The cast drops any part of a second finer than TimeSpan can hold.
    clock.Advance(std::chrono::duration_cast<Puzzle::DateTime::TimeSpan>(std::chrono::duration<double>(seconds)));
}

engine::headless::ScriptHooks GameScriptHooks() {
    engine::headless::ScriptHooks hooks = engine::headless::LocatorHooks();
    hooks.drag = [](int from, std::optional<int> to, const std::function<void()>& step) {
        return Puzzle::ScriptDrag(from, to, step);
    };
    hooks.dumpRecords = []() -> std::optional<nlohmann::json> {
        using Puzzle::Data::RecordJson;
        auto& data = Puzzle::Data::DataManager::Instance();
        nlohmann::json records = nlohmann::json::object();
        // With exceptions off, text that does not parse becomes a discarded value, so the other
        // records are still dumped.
        records["UserData"] = nlohmann::json::parse(RecordJson::Write(data.UserData), nullptr, false);
        records["SettingData"] = nlohmann::json::parse(RecordJson::Write(data.SettingData), nullptr, false);
        records["SaveGameData"] = nlohmann::json::parse(RecordJson::Write(data.SaveGameData), nullptr, false);
        return records;
    };
    // `clock +2h`.
    hooks.advanceClock = [](double seconds) -> engine::Result<double> {
        AdvanceGameClock(seconds);
        const auto& clock = engine::Engine::Current().Service<Puzzle::DateClock>();
        // Answers with the offset read back from the clock, not with the step asked for.
        return std::chrono::duration<double>(clock.offset()).count();
    };
    return hooks;
}
