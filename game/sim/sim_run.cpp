#include "game/sim/sim_run.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/net/network_reachability.h"
#include "engine/ui/ui_locator.h"
#include "game/common/game_info.h"
#include "game/game_setup.h"
#include "game/services/ads/sim/sim_ad_networks.h"

namespace Puzzle::Sim {
namespace {

// A casual player may fight a level eight times and its boss four, 45 s at most each.
constexpr long long kFramesPerLevel = 60LL * 60 * 20;
// Far beyond any battle of the curve (the gate allows 60 s on average).
constexpr double kEndlessBattleSeconds = 180;

// A fresh folder under the system's temporary folder, removed with the object.
class ScratchDir {
public:
    // mkdtemp replaces the X's in place, hence the mutable string. When it fails, path_ stays
    // empty, and the caller has to check for that.
    ScratchDir() {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "kestrel-sim-XXXXXX").string();
        if (ec) pattern = "/tmp/kestrel-sim-XXXXXX";
        if (char* made = mkdtemp(pattern.data())) path_ = made;
    }
    // A failed removal is reported through `ec` and ignored, since a destructor must not throw.
    ~ScratchDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    // A copy would remove the same folder a second time, possibly while the other object still
    // uses it.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// VmRSS of this process in kB; 0 where /proc is missing.
long ResidentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// The buttons on the screen now, to tell where a run stopped ("Fight, Buy (off), ...").
std::string ShownButtons() {
    std::string names;
    for (const auto& element : engine::ui::UiLocator::Describe()) {
        if (element.value("kind", "") != "Button") continue;
        if (!names.empty()) names += ", ";
        names += element.value("path", std::string("?"));
        if (!element.value("interactable", true)) names += " (off)";
    }
    return names.empty() ? "none" : names;
}

}  // namespace

RunResult RunOne(const RunOptions& options) {
    RunResult result;
    result.runIndex = options.runIndex;
    result.seed = options.seed;
    ScratchDir dir;
    if (dir.path().empty()) {
        result.error = "cannot create a temporary data folder";
        return result;
    }

    const auto reachability = engine::Reachability::Override();
    // A player with a network: the ads load, and no alert covers the game.
    engine::Reachability::SetOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    {
        engine::EngineOptions engineOptions;
        engineOptions.seed = options.seed;
        engineOptions.dataDir = dir.path();
        engine::Engine eng(engineOptions);
        // Frames as fast as the machine allows: nothing of the run waits on another thread.
        ZeoMobileAds::Sim::SimAdNetworks::Current().RunThreadNoticesInStep(true);
        RegisterGameScenes();
        GameInfo::SetSpeed(options.battleSpeed);
        engine::SceneManager::LoadScene(FirstSceneName());

        AutoPlayer player(options.policy);
        int level = AutoPlayer::PlayingLevel();
        int loggedLevel = 0;
        long long levelStart = 0;
        bool stuck = false;
        while (!stuck) {
            if (options.logMemory && AutoPlayer::PlayingLevel() != loggedLevel) {
                loggedLevel = AutoPlayer::PlayingLevel();
                std::fprintf(stderr, "sim: run %d level %d frame %lld rss_kb %ld\n", options.runIndex, loggedLevel,
                             player.frames(), ResidentKb());
            }
            if (AutoPlayer::PlayingLevel() > options.lastLevel) break;
            if (engine::SceneManager::GetActiveScene().name() == "LevelComingSoon") break;
            player.Step();
            player.Frame();
            if (AutoPlayer::PlayingLevel() != level) {
                level = AutoPlayer::PlayingLevel();
                levelStart = player.frames();
            }
            stuck = options.frameCap > 0 ? player.frames() >= options.frameCap
                                         : player.frames() - levelStart >= kFramesPerLevel;
        }
        result.frames = player.frames();
        result.levels = player.levels();
        if (stuck && AutoPlayer::PlayingLevel() <= options.lastLevel) {
            result.stuck = true;
            result.stuckAtLevel = AutoPlayer::PlayingLevel();
            // A battle has no time limit: one whose sides cannot finish each other runs on.
            const int level = result.stuckAtLevel;
            const auto it = result.levels.find(level);
            const int battles = it == result.levels.end() ? 0 : it->second.attempts + it->second.bossAttempts;
            if (player.battleSeconds() > kEndlessBattleSeconds)
                result.stuckReason = fmt::format("a battle ran {:.0f} s without an end", player.battleSeconds());
            else if (battles > 1) result.stuckReason = fmt::format("{} battles fought there", battles);
            else result.stuckReason = "no way forward; buttons shown: " + ShownButtons();
        }
        // Levels past the last one asked for were only entered, never played.
        result.levels.erase(result.levels.upper_bound(options.lastLevel), result.levels.end());
    }
    engine::Reachability::SetOverride(reachability);
    return result;
}

}  // namespace Puzzle::Sim
