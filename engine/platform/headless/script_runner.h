#pragma once
// Runs a parsed script against the running engine, one command at a time, stepping
// frames of 1/60 s. Each command's result is one JSON line on `out`; a failed command
// stops the run (the caller exits with status 1).
//
// What the engine alone cannot answer (UI elements, the game's records, the grid, a
// screenshot) comes through hooks; a missing hook makes its commands fail clearly.
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/result.h"
#include "engine/platform/headless/script.h"

namespace engine::headless {

struct UiTarget {
    Vector2 center{0, 0};  // screen pixels, origin bottom-left
    bool visible = false;
    std::optional<std::string> text;
    // Buttons, toggles and sliders: whether the control takes presses now.
    std::optional<bool> interactable;
    // The element itself: a tap checks that the press lands on it and not on something
    // drawn over it. None skips the check.
    Ref<GameObject> object;
    // Its size on the screen, in pixels (`slide` presses along it).
    Vector2 size{0, 0};
};

struct ScriptHooks {
    std::function<std::optional<UiTarget>(std::string_view nameOrPath)> findUi;
    std::function<nlohmann::json()> describeUi;
    std::function<std::optional<nlohmann::json>()> dumpRecords;
    // `to` is none for the delete zone; `step` runs one frame the way the runner does.
    // Returns an error text, or empty on success.
    std::function<std::string(int from, std::optional<int> to, const std::function<void()>& step)> drag;
    std::function<std::string(const std::string& file)> screenshot;
    // Runs one frame of 1/60 s; the window renders and presents in it. Default: a
    // headless engine frame, after the outside requests in flight have ended.
    std::function<void()> stepFrame;
    // Moves the wall clock the game reads forward by this many seconds; returns the
    // whole distance moved so far, or an error text.
    std::function<Result<double>(double seconds)> advanceClock;
    // A key pressed by `key` (escape, back, f11, alt+enter). Default: Escape and back go
    // to the engine's input, the window's keys fail (there is no window). The window
    // hands every key to its own event queue, as a keyboard would.
    std::function<std::string(const std::string& key)> pressKey;
};

struct ScriptOutcome {
    bool ok = true;
    bool quit = false;
    // SIGINT or SIGTERM ended the script where it was (it has not quit yet).
    bool signalled = false;
    std::string error;  // "script line N: ..." when not ok
};

class ScriptRunner {
public:
    ScriptRunner(ScriptHooks hooks, std::ostream& out) : hooks_(std::move(hooks)), out_(out) {}

    ScriptOutcome Run(const std::vector<ScriptCommand>& commands);
    // Runs one command; returns an error text (empty on success) and fills `result`.
    std::string Execute(const ScriptCommand& command, nlohmann::json& result, bool& quit);

    static constexpr double kStep = 1.0 / 60.0;

private:
    void Frames(long long n);
    // Whether a player sees NAME now: a visible UI element, else a world object on the
    // screen. `where` says where it was found ("ui" or "world"). With `ready`, a control
    // (button, toggle, slider) counts only while it takes presses.
    bool Shows(const std::string& name, std::string* where = nullptr, bool ready = false);
    std::string WaitFor(const ScriptCommand& command, bool shown, nlohmann::json& result);
    std::string Tap(const std::string& name, nlohmann::json& result, std::optional<float> along = std::nullopt);

    ScriptHooks hooks_;
    std::ostream& out_;
};

// Hooks whose UI look-ups (`findUi`, `describeUi`) go through the engine's UI locator,
// as the game's do; the rest are left for the caller.
ScriptHooks LocatorHooks();

// Holds the calling thread until every outside request in flight (engine web requests)
// has ended, in real time and within each request's own time-out, so that a run of
// fixed frames sees the same frames whatever the network's speed. Frame-stepping
// drivers call it before each frame.
void SettleOutsideRequests();

// The scene tree as JSON: names, active flags, component types, children.
nlohmann::json DescribeScene();
// Every preference key and value.
nlohmann::json DescribePrefs();

}  // namespace engine::headless
