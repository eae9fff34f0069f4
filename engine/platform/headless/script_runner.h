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

#include "engine/core/math.h"
#include "engine/core/result.h"
#include "engine/platform/headless/script.h"

namespace engine::headless {

struct UiTarget {
    Vector2 center{0, 0};  // screen pixels, origin bottom-left
    bool visible = false;
    std::optional<std::string> text;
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
    // headless engine frame.
    std::function<void()> stepFrame;
};

struct ScriptOutcome {
    bool ok = true;
    bool quit = false;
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

    ScriptHooks hooks_;
    std::ostream& out_;
};

// The scene tree as JSON: names, active flags, component types, children.
nlohmann::json DescribeScene();
// Every preference key and value.
nlohmann::json DescribePrefs();

}  // namespace engine::headless
