#pragma once
// What the offline-earnings and lucky-reward tests share: the shell's fixture (a fresh
// engine on a temporary data folder, the game's scenes, a scripted kit), a clock the
// test sets, a small economy, and a scripted rewarded-video service and analytics that
// record what they are asked.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "game/audio/audio_controller.h"
#include "game/common/date_clock.h"
#include "game/common/date_time.h"
#include "game/data/config/game_config.h"
#include "game/scenes/boot_scene.h"
#include "game/services/game_services.h"
#include "game/shell/main_controller.h"
#include "game/shell/popup_controller.h"
#include "tests/game/shell/shell_fixture.h"

namespace kestrel::test {

// The video service as a test drives it: is a video ready, which placements were
// asked, and the completion of the last request, run by Watch() (a video that is not
// ready simply never completes).
struct ScriptedVideo {
    bool ready = true;
    std::vector<std::string> asked;
    std::function<void()> pending;

    void Watch() {
        auto completion = std::move(pending);
        pending = nullptr;
        if (completion) completion();
    }
};

// Levels 1 to 5: both unit prices 100 (no rise per unit), lucky-reward multiplier 3,
// offline rate 4 gems a minute, except level 4, which pays nothing offline.
inline const char* kRewardEconomy = R"({
  "Cost": [{"Lv": 1, "Cost": 100, "IncPerUnit": 0}, {"Lv": 2, "Cost": 100, "IncPerUnit": 0},
           {"Lv": 3, "Cost": 100, "IncPerUnit": 0}, {"Lv": 4, "Cost": 100, "IncPerUnit": 0},
           {"Lv": 5, "Cost": 100, "IncPerUnit": 0}, {"Lv": 6, "Cost": 100, "IncPerUnit": 0}],
  "Earn": [],
  "Offline": [{"Lv": 1, "GemPerMinute": "4"}, {"Lv": 2, "GemPerMinute": "4"}, {"Lv": 3, "GemPerMinute": "4"},
              {"Lv": 4, "GemPerMinute": "0"}, {"Lv": 5, "GemPerMinute": "4"}, {"Lv": 6, "GemPerMinute": "4"}],
  "Reward": [{"Lv": 1, "Multiply": 3}, {"Lv": 2, "Multiply": 3}, {"Lv": 3, "Multiply": 3},
             {"Lv": 4, "Multiply": 3}, {"Lv": 5, "Multiply": 3}, {"Lv": 6, "Multiply": 3}]
})";

class RewardsFixture : public ShellFixture {
protected:
    RewardsFixture() { Wire(); }

    // A new run on the same data folder, wired again.
    void Relaunch() {
        Launch();
        Wire();
    }

    void Wire() {
        video = ScriptedVideo{};
        analytics.clear();
        eng().Service<Puzzle::DateClock>().now = [this] { return now; };
        Consts::GameConfig::Instance().customGemConfig = kRewardEconomy;
        auto& s = Puzzle::GameServices::Current();
        s.IsRewardVideoAvailable = [this] { return video.ready; };
        s.ShowRewardedVideo = [this](const std::string& position, std::function<void()> done) {
            video.asked.push_back(position);
            video.pending = std::move(done);
        };
        s.EarnVirtualCurrency = [this](int64_t value, std::string_view currency, std::string_view source) {
            analytics.push_back(fmt::format("earn {} {} {}", value, currency, source));
        };
        s.AdVideoRewarded = [this](std::string_view position, std::string_view type) {
            analytics.push_back(fmt::format("rewarded {} {}", position, type));
        };
        s.LogEvent = [this](std::string_view name) { analytics.push_back(fmt::format("event {}", name)); };
        s.LogEventWithValue = [this](std::string_view name, std::string_view param, int64_t value) {
            analytics.push_back(fmt::format("event {} {}={}", name, param, value));
        };
        s.CurrentUserActivity = [this]() -> std::optional<Puzzle::GameServices::UserActivity> { return activity; };
    }

    // The local time `minutes` after a fixed moment, seen at `offsetMinutes` from UTC.
    static Puzzle::DateTime At(double minutes, int offsetMinutes = 120) {
        constexpr int64_t kBaseUnixSeconds = 1'780'000'000;
        const auto ticks = kBaseUnixSeconds * Puzzle::DateTime::TicksPerSecond +
                           static_cast<int64_t>(minutes * 60.0 * Puzzle::DateTime::TicksPerSecond);
        return Puzzle::DateTime::FromUnixTicks(ticks, offsetMinutes);
    }

    // The main controller with every popup, as the first scene builds it.
    Controllers::MainController* Boot() {
        main = Scenes::BuildMainController();
        popups = main->Popup.get();
        return main;
    }

    static int64_t Wallet() { return Data().UserData.Gem(); }
    // Plays of a sound so far (the game's sound player is made on first use).
    static int Plays(std::string_view clip) {
        Controllers::AudioController::Instance();
        engine::NullAudioBackend* backend = engine::AudioSystem::Current().nullBackend();
        return backend ? backend->CountPlays(clip) : -1;
    }
    bool Logged(const std::string& line) const {
        return std::find(analytics.begin(), analytics.end(), line) != analytics.end();
    }

    Puzzle::DateTime now = At(0);
    // Not the first start: day 1, fifth session.
    std::optional<Puzzle::GameServices::UserActivity> activity = Puzzle::GameServices::UserActivity{1, 5};
    ScriptedVideo video;
    std::vector<std::string> analytics;
    Controllers::MainController* main = nullptr;
    Controllers::PopupController* popups = nullptr;
};

}  // namespace kestrel::test
