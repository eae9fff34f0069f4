/*
 * Plays parsed script commands against the running engine and writes one JSON line for each. Run
 * passes each command to Execute, which steps the game through Frames and returns an empty string
 * or the reason for the failure; the first failure, signal or quit ends the script. Names are
 * looked up through the findUi hook first and then as world objects, by Shows, NotShown and Tap
 * alike, so waits, expectations and taps share one idea of what is on the screen. Hooks that are
 * not set turn the commands that need them into errors.
 */
#include "engine/platform/headless/script_runner.h"

#include <algorithm>

#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/core/bounded_json.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/net/web_requests.h"
#include "engine/platform/headless/headless_app.h"
#include "engine/platform/headless/world_target.h"
#include "engine/platform/process/quit_signal.h"
#include "engine/store/pref_store.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_locator.h"

namespace engine::headless {
using Json = nlohmann::json;

namespace {

// Walks the object tree depth first. Components and children that are no longer alive are left
// out, and so are the "Untagged" tag and an empty child list, to keep the dump short.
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

std::string Point(Vector2 p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.0f, %.0f)", static_cast<double>(p.x), static_cast<double>(p.y));
    return text;
}

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", s);
    return text;
}

}  // namespace

// Fills in only the two UI hooks. Until the caller sets the others, commands that depend on them,
// such as `expect-record` or `drag`, answer with an error.
ScriptHooks LocatorHooks() {
    ScriptHooks hooks;
    hooks.findUi = [](std::string_view nameOrPath) -> std::optional<UiTarget> {
        auto info = ui::UiLocator::Find(nameOrPath);
        if (!info) return std::nullopt;
        UiTarget target;
        target.center = info->center;
        target.visible = info->visible;
        target.text = info->text;
        target.object = info->object;
        target.size = {info->rect.width, info->rect.height};
        // Only selectable elements report this. For the rest the field keeps its default, and
        // Shows and Tap refuse an element only when it compares equal to false.
        if (info->selectable) target.interactable = info->interactable;
        return target;
    };
    hooks.describeUi = [] { return ui::UiLocator::Describe(); };
    return hooks;
}

// Returns at once when there is no engine or no request service, so it can be called before every
// frame.
void SettleOutsideRequests() {
    if (!Engine::HasCurrent()) return;
    WebRequests* requests = Engine::Current().FindService<WebRequests>();
    if (!requests) return;
    // Each request ends by its own time-out at the latest; the slices only let a quit
    // signal through.
    while (!requests->WaitUntilSettled(std::chrono::milliseconds(100)))
        if (QuitSignalled()) return;
}

Json DescribeScene() {
    Json scenes = Json::array();
    std::vector<int> handles;
    handles.reserve(static_cast<size_t>(SceneManager::sceneCount()) + 1);
    for (int i = 0; i < SceneManager::sceneCount(); ++i) handles.push_back(SceneManager::GetSceneAt(i).handle);
    // Objects kept across scene loads live under a handle of their own, which the loop over the
    // scene count does not add.
    handles.push_back(SceneManager::kDontDestroyOnLoadHandle);
    for (int h : handles) {
        Json roots = Json::array();
        for (GameObject* go : Scene{h}.GetRootGameObjects()) roots.push_back(DescribeObject(*go));
        // The kept-objects scene is listed only when it holds something; an ordinary scene is
        // listed even when empty.
        if (h == SceneManager::kDontDestroyOnLoadHandle && roots.empty()) continue;
        scenes.push_back({{"scene", Scene{h}.name()},
                          {"active", SceneManager::GetActiveScene().handle == h},
                          {"objects", std::move(roots)}});
    }
    return scenes;
}

Json DescribePrefs() {
    Json j = Json::object();
    // A stored value can have one of several types, and visit writes each as its own JSON type.
    // The lambda captures `k` under a new name because C++17 does not let a lambda capture a
    // structured binding directly.
    for (const auto& [k, v] : PlayerPrefs::Store().values())
        std::visit([&, &key = k](const auto& x) { j[key] = x; }, v);
    return j;
}

// Tests for a quit and a signal before each frame, so fewer than `n` frames may run. When
// stepFrame is set it takes over the whole step, including the wait for outside requests.
void ScriptRunner::Frames(long long n) {
    Engine& eng = Engine::Current();
    for (long long i = 0; i < n && !eng.quitRequested && !QuitSignalled(); ++i) {
        if (hooks_.stepFrame) {
            hooks_.stepFrame();
        } else {
            SettleOutsideRequests();
            eng.Frame(kStep);
        }
    }
}

// A visible UI element wins over a world object of the same name. With `ready` set, a UI element
// that takes no presses does not count, and the search goes on to the world. `where` is written
// only when the answer is true.
bool ScriptRunner::Shows(const std::string& name, std::string* where, bool ready) {
    if (hooks_.findUi)
        if (auto ui = hooks_.findUi(name); ui && ui->visible && !(ready && ui->interactable == false)) {
            if (where) *where = "ui";
            return true;
        }
    if (auto world = FindWorldTarget(name); world && world->onScreen) {
        if (where) *where = "world";
        return true;
    }
    return false;
}

namespace {

// Why a player does not see NAME now, for a failed line.
std::string NotShown(const ScriptHooks& hooks, const std::string& name) {
    std::optional<UiTarget> ui = hooks.findUi ? hooks.findUi(name) : std::nullopt;
    if (auto world = FindWorldTarget(name)) {
        if (!world->hasCamera) return "no camera shows the world object '" + name + "'";
        if (!world->onScreen) return "the world object '" + name + "' is off the screen, at " + Point(world->center);
    }
    if (ui)
        return "the UI element '" + name + "' is there but not visible (hidden, transparent, masked or off the screen)";
    if (!hooks.findUi) return "there is no UI to look in and no world object named '" + name + "'";
    return "no active UI element or world object is named '" + name + "'";
}

}  // namespace

// Serves both `wait-until` (`shown` true) and `wait-gone` (`shown` false). The default 10 s is 600
// frames, so the name is looked up at most 601 times; a time of 0 means a single look.
std::string ScriptRunner::WaitFor(const ScriptCommand& c, bool shown, Json& result) {
    const std::string& name = c.args[0];
    const double seconds = c.args.size() > 1 ? std::stod(c.args[1]) : kDefaultWaitSeconds;
    const long long limit = std::llround(seconds / kStep);
    Engine& eng = Engine::Current();
    long long waited = 0;
    std::string where;
    // Looked at before every frame, and once more after the last.
    for (;; ++waited) {
        // `shown` is also passed as `ready`: `wait-until` holds out for an element that can be
        // pressed, while `wait-gone` still counts a visible one that takes no presses.
        if (Shows(name, &where, shown) == shown) break;
        // A signal ends the wait; Run reports it for the line.
        if (QuitSignalled()) return {};
        // A requested quit has to end the wait too, since Frames would no longer run anything and
        // the count would go on without the game.
        if (waited == limit || eng.quitRequested) {
            result["frames"] = waited;
            if (shown) {
                // Looks again without `ready`, to tell an element that is visible but not
                // pressable from one that is not there.
                if (Shows(name)) return "'" + name + "' shows but took no presses within " + Seconds(seconds);
                return "'" + name + "' did not show within " + Seconds(seconds) + ": " + NotShown(hooks_, name);
            }
            // Here the last lookup in the loop succeeded, so `where` says what is still in the
            // way.
            return "'" + name + "' still shows after " + Seconds(seconds) +
                   (where == "ui" ? " (a visible UI element)" : " (a world object on the screen)");
        }
        Frames(1);
    }
    result["frames"] = waited;
    if (shown) result["found"] = where;
    return {};
}

namespace {

// The UI element a press at `point` lands on first (the UI event system's own hit
// test), or none.
GameObject* UiUnder(Vector2 point) {
    auto hits = ui::EventSystem::current().RaycastAll(point);
    return hits.empty() ? nullptr : hits.front().gameObject.get();
}

// A hit on a child, such as the label inside a button, counts as a hit on the element itself. No
// hit at all gives false.
bool IsSelfOrBelow(const GameObject* hit, const GameObject& target) {
    return hit == &target || (hit && hit->transform().IsChildOf(&target.transform()));
}

}  // namespace

// Finds the point a player would press and makes sure the press would reach the named target
// before any input is sent. `along` is given by `slide` only and places the press across the
// element's width. On failure no pointer event is reported and no frame runs.
std::string ScriptRunner::Tap(const std::string& name, Json& result, std::optional<float> along) {
    Engine& eng = Engine::Current();
    Vector2 point;
    std::optional<UiTarget> ui = hooks_.findUi ? hooks_.findUi(name) : std::nullopt;
    // A slide needs a visible UI element; it does not fall back to the world object of that name
    // as a tap does.
    if (along && !(ui && ui->visible)) return NotShown(hooks_, name);
    if (ui && ui->visible) {
        // With a width of 102 and `along` at 0.25, the point moves (0.25 - 0.5) * 100 = 25 pixels
        // left of the centre.
        point = ui->center;
        // Inside the element: a hair in from either end, so 0 and 1 still land on it.
        if (along) point.x += (std::clamp(*along, 0.0f, 1.0f) - 0.5f) * std::max(0.0f, ui->size.x - 2.0f);
        if (ui->interactable == false) return "'" + name + "' shows but takes no presses now (not interactable)";
        // The hit test needs the live object to compare with; when the target carries none, the
        // press goes to the centre untested.
        if (const GameObject* element = ui->object.get()) {
            const GameObject* hit = UiUnder(point);
            if (!IsSelfOrBelow(hit, *element))
                return "a tap on '" + name + "' at " + Point(point) +
                       (hit ? " lands on '" + ui::UiLocator::PathOf(*hit) + "' first"
                            : " lands on no UI element (it takes no presses)");
        }
    } else if (auto world = FindWorldTarget(name); world && world->onScreen) {
        if (!world->hasCollider) return "the world object '" + name + "' has no collider to tap";
        // Any UI element over the object would get the press, so this is tested before asking
        // which collider the tap reaches.
        if (const GameObject* over = UiUnder(world->center))
            return "a tap on the world object '" + name + "' at " + Point(world->center) +
                   " lands on the UI element '" + ui::UiLocator::PathOf(*over) + "' first";
        if (!world->tapReachesIt)
            return "a tap on the world object '" + name + "' at " + Point(world->center) +
                   (world->tapReaches.empty() ? " reaches no collider" : " reaches '" + world->tapReaches + "' first");
        point = world->center;
        result["world"] = true;
    } else {
        if (!hooks_.findUi && !world) return "there is no UI to look in";
        return NotShown(hooks_, name);
    }
    // One frame runs with the pointer down and another after it is released, so the game gets a
    // frame in which to see each state.
    eng.input().ReportPointer(true, point);
    Frames(1);
    eng.input().ReportPointer(false, point);
    Frames(1);
    result["x"] = point.x;
    result["y"] = point.y;
    return {};
}

// Runs one command and returns an empty string, or the reason it failed. The conversions rely on
// the checks made by ParseScript; a command built any other way could make stoi or stod throw.
// Fields put into `result` before a failure stay there and are printed with the error.
std::string ScriptRunner::Execute(const ScriptCommand& c, Json& result, bool& quit) {
    Engine& eng = Engine::Current();
    const auto& a = c.args;
    const std::string& v = c.verb;
    if (v == "wait") {
        // Rounds to the nearest frame: 0.5 s is 30 frames, and 0.005 s is none.
        const long long frames = std::llround(std::stod(a[0]) / kStep);
        Frames(frames);
        result["frames"] = frames;
    } else if (v == "frames") {
        Frames(std::stoll(a[0]));
    } else if (v == "tap") {
        return Tap(a[0], result);
    } else if (v == "wait-until" || v == "wait-gone") {
        return WaitFor(c, v == "wait-until", result);
    } else if (v == "expect-visible") {
        std::string where;
        if (!Shows(a[0], &where)) return NotShown(hooks_, a[0]);
        result["found"] = where;
    } else if (v == "expect-gone") {
        std::string where;
        if (Shows(a[0], &where))
            return "'" + a[0] + "' shows" +
                   (where == "ui" ? " (a visible UI element)" : " (a world object on the screen)");
    } else if (v == "expect-text") {
        if (!hooks_.findUi) return "there is no UI to look in";
        auto target = hooks_.findUi(a[0]);
        if (!target || !target->visible) return NotShown(hooks_, a[0]);
        // An element without text compares as an empty string. The actual text goes into the
        // result before the comparison, so a failed line shows it as well.
        const std::string actual = target->text.value_or("");
        result["text"] = actual;
        if (actual != a[1]) return "text of '" + a[0] + "' is \"" + actual + "\", expected \"" + a[1] + "\"";
    } else if (v == "expect-record") {
        if (!hooks_.dumpRecords) return "no records exist";
        auto records = hooks_.dumpRecords();
        if (!records) return "no records exist";
        Json value;
        // The script check only asks for a leading slash, so a malformed pointer such as "/a~2"
        // throws here and becomes an ordinary error.
        try {
            const Json::json_pointer pointer(a[0]);
            if (!records->contains(pointer)) return "the records hold nothing at " + a[0];
            value = records->at(pointer);
        } catch (const Json::exception&) {
            return "'" + a[0] + "' is not a path into the records";
        }
        // Strings are compared without their quotes and other values by their JSON text, so the
        // number 30 matches the argument 30 and true matches `true`.
        const std::string actual = value.is_string() ? value.get<std::string>() : value.dump();
        result["value"] = value;
        if (actual != a[1]) return a[0] + " is " + actual + ", expected " + a[1];
    } else if (v == "clock") {
        if (!hooks_.advanceClock) return "the game has no clock to move";
        auto step = ParseClockStep(a[0]);
        if (!step) return step.error();
        auto moved = hooks_.advanceClock(*step);
        if (!moved) return moved.error();
        result["seconds"] = *step;
        result["offset"] = *moved;
    } else if (v == "touch" || v == "move") {
        const Vector2 p(std::stof(a[0]), std::stof(a[1]));
        if (v == "touch") eng.input().ReportPointer(true, p);
        else eng.input().ReportPointerPosition(p);
        Frames(1);
    } else if (v == "release") {
        // `release` has no coordinates, so the pointer goes up where it was last reported.
        eng.input().ReportPointer(false, eng.input().pointerPosition());
        Frames(1);
    } else if (v == "drag") {
        if (!hooks_.drag) return "no grid exists";
        const int from = std::stoi(a[0]);
        // An empty target stands for `delete`.
        const std::optional<int> to = a[1] == "delete" ? std::nullopt : std::optional<int>(std::stoi(a[1]));
        // The hook is handed a way to run frames, so the steps of a drag go through the same quit
        // and signal checks as other commands.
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
        // Tells Run that the script itself asked for the quit, so a signal that comes in during
        // this line does not turn it into a failure.
        quit = true;
    } else if (v == "screenshot") {
        if (!hooks_.screenshot) return "screenshots need the window (run without --headless)";
        if (std::string err = hooks_.screenshot(a[0]); !err.empty()) return err;
    } else if (v == "key") {
        // With the hook set, it decides about every key. Without it only `escape` and `back` work,
        // and both arrive as the Escape key.
        if (hooks_.pressKey) {
            if (std::string err = hooks_.pressKey(a[0]); !err.empty()) return err;
        } else if (a[0] == "escape" || a[0] == "back") {
            eng.input().ReportKeyDown(KeyCode::Escape);
        } else {
            return "the key " + a[0] + " acts on the window (run without --headless)";
        }
        Frames(1);
    } else if (v == "slide") {
        if (std::string err = Tap(a[0], result, std::stof(a[1])); !err.empty()) return err;
    } else {
        return "unknown command '" + v + "'";
    }
    return {};
}

// Each command gets its result line before the loop decides whether to stop, so the last line
// printed is the one that ended the run. An outcome without `quit` or `signalled` leaves the
// caller to quit the game.
ScriptOutcome ScriptRunner::Run(const std::vector<ScriptCommand>& commands) {
    ScriptOutcome outcome;
    for (const ScriptCommand& c : commands) {
        // A signal already in makes every wait end at once: the line reports it.
        Json result = {{"line", c.line}, {"cmd", c.verb}};
        bool quit = false;
        std::string error = Execute(c, result, quit);
        // The signal's message replaces any error Execute returned, since a wait that was cut
        // short may have come back without one.
        if (QuitSignalled() && !quit) {
            outcome.signalled = true;
            error = "the run was ended by signal " + std::to_string(QuitSignal()) + " before this line was done";
        }
        result["ok"] = error.empty();
        if (!error.empty()) result["error"] = error;
        result["frame"] = Time::frameCount();
        // Bytes that are not valid UTF-8 are replaced rather than making dump throw. Flushing
        // after each line lets a program reading the output follow the run as it happens.
        out_ << result.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
        out_.flush();
        if (outcome.signalled) return outcome;
        if (!error.empty()) {
            outcome.ok = false;
            outcome.error = "script line " + std::to_string(c.line) + ": " + PrintableBytes(error, 300);
            return outcome;
        }
        // The game may also quit by itself; the commands left over are then not run, and the
        // outcome is not a failure.
        if (quit || Engine::Current().quitRequested) {
            outcome.quit = true;
            return outcome;
        }
    }
    return outcome;
}

}  // namespace engine::headless
