/*
 * Executes parsed commands against the current engine and reports each as one JSON line. Run
 * builds the line, lets Execute act and add its own fields, then appends the status and frame
 * number, and stops at the first error or once a quit is under way. Commands that need game time
 * go through Frames, so the stepFrame hook, when set, replaces the engine's own frame everywhere.
 * The Describe functions build the JSON for the scene and prefs dumps.
 */
#include "engine/platform/headless/script_runner.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/store/pref_store.h"

namespace engine::headless {
using Json = nlohmann::json;

namespace {

// Recurses through the transform hierarchy, skipping components and children that are no longer
// alive. The tag and children keys are left out when the object is untagged or childless, so a
// reader of the dump must treat them as optional.
Json DescribeObject(const GameObject& go) {
    Json j = Json::object();
    j["name"] = go.name();
    j["active"] = go.activeSelf();
    if (go.tag() != "Untagged") j["tag"] = go.tag();
    Json comps = Json::array();
    for (const auto& c : go.components())
        if (c->alive()) comps.push_back(c->TypeName());
    j["components"] = std::move(comps);
    Json children = Json::array();
    for (const Transform* t : go.transform().children())
        if (t->alive()) children.push_back(DescribeObject(*t->gameObject()));
    if (!children.empty()) j["children"] = std::move(children);
    return j;
}

}  // namespace

Json DescribeScene() {
    Json scenes = Json::array();
    std::vector<int> handles;
    for (int i = 0; i < SceneManager::sceneCount(); ++i) handles.push_back(SceneManager::GetSceneAt(i).handle);
    // The DontDestroyOnLoad scene is added by hand after the indexed scenes, and is left out of
    // the dump below when it has no root objects.
    handles.push_back(SceneManager::kDontDestroyOnLoadHandle);
    for (int h : handles) {
        Json roots = Json::array();
        for (GameObject* go : Scene{h}.GetRootGameObjects()) roots.push_back(DescribeObject(*go));
        if (h == SceneManager::kDontDestroyOnLoadHandle && roots.empty()) continue;
        scenes.push_back({{"scene", Scene{h}.name()}, {"active", SceneManager::GetActiveScene().handle == h},
                          {"objects", std::move(roots)}});
    }
    return scenes;
}

Json DescribePrefs() {
    Json j = Json::object();
    // Each value is a variant; visiting it stores the held type as the matching JSON type. The key
    // is captured through a named reference because C++17 lambdas cannot capture a structured
    // binding directly.
    for (const auto& [k, v] : PlayerPrefs::Store().values()) std::visit([&, &key = k](const auto& x) { j[key] = x; }, v);
    return j;
}

// The quit flag is tested before each frame, so a long wait ends soon after the game asks to quit,
// and n of 0 runs nothing.
void ScriptRunner::Frames(long long n) {
    Engine& eng = Engine::Current();
    for (long long i = 0; i < n && !eng.quitRequested; ++i) {
        if (hooks_.stepFrame)
            hooks_.stepFrame();
        else
            eng.Frame(kStep);
    }
}

// Arguments are indexed and converted unchecked, so a command must have passed ParseScript. Fields
// put into result before an error is returned still appear in the output line.
std::string ScriptRunner::Execute(const ScriptCommand& c, Json& result, bool& quit) {
    Engine& eng = Engine::Current();
    const auto& a = c.args;
    const std::string& v = c.verb;
    if (v == "wait") {
        // Rounds to the nearest whole frame: 0.5 s gives 30 frames, 0.01 s is 0.6 of a frame and
        // gives 1, and 0.005 s is 0.3 and gives 0.
        const long long frames = std::llround(std::stod(a[0]) / kStep);
        Frames(frames);
        result["frames"] = frames;
    } else if (v == "frames") {
        Frames(std::stoll(a[0]));
    } else if (v == "tap" || v == "expect-visible" || v == "expect-text") {
        // The three commands share one lookup, so tap and expect-text also fail on an element that
        // exists but is not visible.
        if (!hooks_.findUi) return "there is no UI to look in";
        auto target = hooks_.findUi(a[0]);
        if (!target || !target->visible) return "no active UI element named '" + a[0] + "'";
        if (v == "tap") {
            // The press and the release each get a frame of their own, so the game sees the
            // pointer down in one frame and up in the next. Both use the center found before the
            // press, even if the element moves meanwhile.
            eng.input().ReportPointer(true, target->center);
            Frames(1);
            eng.input().ReportPointer(false, target->center);
            Frames(1);
            result["x"] = target->center.x;
            result["y"] = target->center.y;
        } else if (v == "expect-text") {
            // An element without text compares as an empty string.
            const std::string actual = target->text.value_or("");
            result["text"] = actual;
            if (actual != a[1]) return "text of '" + a[0] + "' is \"" + actual + "\", expected \"" + a[1] + "\"";
        }
    } else if (v == "touch" || v == "move") {
        const Vector2 p(std::stof(a[0]), std::stof(a[1]));
        if (v == "touch")
            eng.input().ReportPointer(true, p);
        else
            eng.input().ReportPointerPosition(p);
        Frames(1);
    } else if (v == "release") {
        // Lifts the pointer where it was last reported, so a preceding move decides the place.
        eng.input().ReportPointer(false, eng.input().pointerPosition());
        Frames(1);
    } else if (v == "drag") {
        if (!hooks_.drag) return "no grid exists";
        const int from = std::stoi(a[0]);
        const std::optional<int> to = a[1] == "delete" ? std::nullopt : std::optional<int>(std::stoi(a[1]));
        // The hook receives Frames(1) as its step, so frames inside a drag also honor stepFrame
        // and the quit flag.
        if (std::string err = hooks_.drag(from, to, [this] { Frames(1); }); !err.empty()) return err;
    } else if (v == "dump") {
        if (a[0] == "scene") {
            result["scene"] = DescribeScene();
        } else if (a[0] == "prefs") {
            result["prefs"] = DescribePrefs();
        } else if (a[0] == "ui") {
            if (!hooks_.describeUi) return "there is no UI to describe";
            result["ui"] = hooks_.describeUi();
        } else {
            if (!hooks_.dumpRecords) return "no records exist";
            auto records = hooks_.dumpRecords();
            if (!records) return "no records exist";
            result["records"] = std::move(*records);
        }
    } else if (v == "pause" || v == "resume") {
        eng.SendApplicationPause(v == "pause");
    } else if (v == "quit") {
        eng.SendApplicationQuit();
        quit = true;
    } else if (v == "screenshot") {
        if (!hooks_.screenshot) return "screenshots need the window (run without --headless)";
        if (std::string err = hooks_.screenshot(a[0]); !err.empty()) return err;
    } else {
        return "unknown command '" + v + "'";
    }
    return {};
}

ScriptOutcome ScriptRunner::Run(const std::vector<ScriptCommand>& commands) {
    ScriptOutcome outcome;
    for (const ScriptCommand& c : commands) {
        Json result = {{"line", c.line}, {"cmd", c.verb}};
        bool quit = false;
        // Execute gets the line's JSON by reference and adds to it; ok, error and frame are filled
        // in afterwards, so frame is the count once the command has finished.
        std::string error = Execute(c, result, quit);
        result["ok"] = error.empty();
        if (!error.empty()) result["error"] = error;
        result["frame"] = Time::frameCount();
        // Names and texts may hold invalid UTF-8, on which dump would throw by default; replace
        // substitutes those bytes instead. Flushing each line lets a reading process follow the
        // run live.
        out_ << result.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
        out_.flush();
        if (!error.empty()) {
            outcome.ok = false;
            outcome.error = "script line " + std::to_string(c.line) + ": " + error;
            return outcome;
        }
        // Covers both the script's own quit command and a quit requested by the game during a
        // command. Remaining commands are skipped, and ok stays true.
        if (quit || Engine::Current().quitRequested) {
            outcome.quit = true;
            return outcome;
        }
    }
    return outcome;
}

}  // namespace engine::headless
