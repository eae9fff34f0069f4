/*
 * Covers the script parser and the runner that plays its result. Parsing turns text into commands
 * that carry their line numbers, or into an error message; the runner then plays the commands
 * against an engine, writes JSON lines to a stream and returns an outcome. Runner tests therefore
 * create the engine first and parse before they run. Hooks supply the UI and the grid where a test
 * needs them, and a runner given none fails on the commands that depend on them.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/platform/headless/script.h"
#include "engine/platform/headless/script_runner.h"
#include "engine/store/pref_store.h"

using namespace engine;
using namespace engine::headless;

namespace {

TEST(ScriptParseTest, ReadsCommandsCommentsAndQuotedArguments) {
    auto r = ParseScript(
        "# start\nwait 0.5\n\n  tap fightButton  # go\nexpect-text LevelTitle \"Level 1\"\ndrag 2 delete\n");
    ASSERT_TRUE(r.ok()) << r.error();
    ASSERT_EQ(r->size(), 4u);
    EXPECT_EQ((*r)[0].line, 2);
    EXPECT_EQ((*r)[1].verb, "tap");
    EXPECT_EQ((*r)[1].args, std::vector<std::string>{"fightButton"});
    // The quotes hold the space inside one argument and are not part of its value.
    EXPECT_EQ((*r)[2].args[1], "Level 1");
    EXPECT_EQ((*r)[3].line, 6);
}

TEST(ScriptParseTest, ErrorsNameTheLine) {
    struct Case {
        const char* text;
        const char* fragment;
    };
    const Case cases[] = {
        {"wait 1\nfly away\n", "line 2: unknown command 'fly'"},
        {"tap\n", "line 1: tap takes 1 argument(s), got 0"},
        {"wait -1", "line 1: wait takes a number"},
        {"frames 1.5", "line 1: frames takes a whole number"},
        {"touch 1 y", "line 1: touch takes two numbers"},
        {"\n\ndrag 1 up", "line 3: drag takes a cell index or 'delete'"},
        {"dump everything", "line 1: dump takes records"},
        {"key space", "line 1: key takes escape, back, f11 or alt+enter"},
        {"slide MusicVolume 1.5", "line 1: slide takes a slider and a place along it from 0"},
        {"slide MusicVolume half", "line 1: slide takes a slider"},
        {"expect-text A \"open", "line 1: unterminated quoted argument"},
    };
    for (const Case& c : cases) {
        auto r = ParseScript(c.text);
        ASSERT_FALSE(r.ok()) << c.text;
        // Each fragment is only a part of the message, so the wording around it may change without
        // breaking the test.
        EXPECT_NE(r.error().find(c.fragment), std::string::npos) << r.error();
    }
}

TEST(ScriptParseTest, HostileScriptsAreRefusedAndTheirBytesAreNeverEchoedRaw) {
    struct Case {
        const char* what;
        std::string text;
        const char* fragment;
    };
    // Texts with a NUL are built with an explicit length, because a plain literal would end at the
    // NUL. The long line is 4 + 5000 = 5004 bytes. The 2097152 newlines contain no long line, so
    // only the limit on the whole script can refuse them. The 4000 control bytes fit within the
    // line limit but would grow fourfold when escaped, so the message has to be cut short.
    const Case cases[] = {
        {"NUL in a command", std::string("wait 1\nta\0p x\n", 13), "line 2: unknown command 'ta\\x00p'"},
        {"terminal escape", "\x1B]0;owned\x07 x", "unknown command '\\x1B]0;owned\\x07'"},
        {"bytes that are not UTF-8", "\xFF\xFE\xC0\xAF", "unknown command '\\xFF\\xFE\\xC0\\xAF'"},
        {"NUL in an argument", std::string("dump a\0b", 8), "dump takes records"},
        {"binary after a verb", std::string("wait \x01\x02", 7), "wait takes a number"},
        {"a line past the limit", "tap " + std::string(5000, 'x'),
         "line 1: the line is 5004 bytes, more than the limit of 4096"},
        {"a script past the limit", std::string(2u << 20, '\n'), "the script is 2097152 bytes, more than the limit"},
        {"a long unknown command", std::string(4000, '\x01'), "..."},
    };
    for (const auto& c : cases) {
        auto r = ParseScript(c.text);
        ASSERT_FALSE(r.ok()) << c.what;
        EXPECT_NE(r.error().find(c.fragment), std::string::npos) << c.what << ": " << r.error();
        EXPECT_LT(r.error().size(), 500u) << c.what;
        // Control characters and DEL must not appear in a message. Bytes from 0x80 up pass this
        // check, since they also occur in valid UTF-8; the invalid ones are covered by the escaped
        // fragment in the table.
        for (const char ch : r.error()) EXPECT_TRUE(static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7F) << c.what;
    }
    // Words in other scripts pass through as they are, and a script of many short
    // lines under the limit reads.
    EXPECT_NE(ParseScript("tap \"Grüße\"\nfly").error().find("line 2: unknown command 'fly'"), std::string::npos);
    std::string many;
    for (int i = 0; i < 50'000; ++i) many += "frames 1\n";
    // 50,000 lines of 9 bytes are 450,000 bytes, so the number of lines alone is no reason to
    // refuse a script.
    EXPECT_TRUE(ParseScript(many).ok());
}

TEST(ScriptRunTest, StepsFramesReportsJsonAndStopsAtTheFirstFailure) {
    Engine eng;
    GameObject::Create("Root");
    PlayerPrefs::SetInt("k", 3);
    std::ostringstream out;
    ScriptRunner runner({}, out);
    auto script = ParseScript("wait 0.5\nframes 2\ndump prefs\ndump scene\ntap missing\nframes 100\n");
    ASSERT_TRUE(script.ok());
    ScriptOutcome outcome = runner.Run(*script);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.error, "script line 5: there is no UI to look in");
    // Half a second is 30 frames and two more follow. The dumps and the failing tap take none, and
    // the last 100 frames are never reached.
    EXPECT_EQ(Time::frameCount(), 32);
    std::istringstream lines(out.str());
    std::vector<nlohmann::json> results;
    for (std::string l; std::getline(lines, l);) results.push_back(nlohmann::json::parse(l));
    // Six commands give five results: the one that fails is reported too, the one after it is not.
    ASSERT_EQ(results.size(), 5u);
    EXPECT_EQ(results[0]["frames"], 30);
    EXPECT_EQ(results[2]["prefs"]["k"], 3);
    EXPECT_EQ(results[3]["scene"][0]["objects"][0]["name"], "Root");
    EXPECT_EQ(results[4]["ok"], false);
}

TEST(ScriptRunTest, TapPressesAndReleasesAtTheElementCentre) {
    Engine eng;
    std::vector<std::pair<bool, Vector2>> seen;
    struct Watcher : ComponentOf<Watcher> {
        std::vector<std::pair<bool, Vector2>>* seen = nullptr;
        // Reads the input as a component of the game would, so the press and the release count
        // only if they can be seen from an Update.
        void Update() override {
            if (Input::GetMouseButtonDown(0)) seen->push_back({true, Input::mousePosition()});
            if (Input::GetMouseButtonUp(0)) seen->push_back({false, Input::mousePosition()});
        }
    };
    GameObject::Create("W")->AddComponent<Watcher>()->seen = &seen;
    ScriptHooks hooks;
    // Stands in for the UI and knows a single element; nullopt means there is none of that name.
    hooks.findUi = [](std::string_view name) -> std::optional<UiTarget> {
        if (name != "fightButton") return std::nullopt;
        return UiTarget{{540, 200}, true, std::string("Fight"), std::nullopt, {}, {}};
    };
    bool dragged = false;
    // An absent target cell is how 'delete' arrives here. The empty string returned means the drag
    // worked; other text would be its error.
    hooks.drag = [&](int from, std::optional<int> to, const std::function<void()>&) {
        dragged = from == 2 && !to;
        return std::string();
    };
    std::ostringstream out;
    ScriptRunner runner(hooks, out);
    auto script =
        ParseScript("tap fightButton\nexpect-text fightButton Fight\nexpect-visible fightButton\ndrag 2 delete\n");
    ASSERT_TRUE(script.ok());
    EXPECT_TRUE(runner.Run(*script).ok) << out.str();
    // Exactly one press and one release: the checks after the tap press nothing, and the drag goes
    // to its hook.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].first);
    EXPECT_FALSE(seen[1].first);
    EXPECT_EQ(seen[0].second, Vector2(540, 200));
    EXPECT_TRUE(dragged);

    auto wrong = ParseScript("expect-text fightButton Retreat\n");
    EXPECT_FALSE(runner.Run(*wrong).ok);
}

TEST(ScriptRunTest, DragWithoutAGridFailsClearly) {
    Engine eng;
    std::ostringstream out;
    // Empty hooks mean there is nothing to carry out a drag, which has to come back as a script
    // error with its line.
    ScriptRunner runner({}, out);
    auto outcome = runner.Run(*ParseScript("drag 1 2\n"));
    EXPECT_EQ(outcome.error, "script line 1: no grid exists");
}

TEST(ScriptRunTest, QuitEndsTheScriptAndPauseReachesComponents) {
    Engine eng;
    struct Listener : ComponentOf<Listener> {
        std::vector<std::string> calls;
        void OnApplicationPause(bool p) override { calls.push_back(p ? "pause" : "resume"); }
        void OnApplicationQuit() override { calls.push_back("quit"); }
    };
    auto* l = GameObject::Create("L")->AddComponent<Listener>();
    std::ostringstream out;
    ScriptRunner runner({}, out);
    auto outcome = runner.Run(*ParseScript("pause\nresume\nquit\nframes 10\n"));
    // Quitting is a success, not a failure; the separate flag tells the caller that the script
    // ended this way.
    EXPECT_TRUE(outcome.ok);
    EXPECT_TRUE(outcome.quit);
    EXPECT_EQ(l->calls, (std::vector<std::string>{"pause", "resume", "quit"}));
    // The three calls reach the component without a frame being run, and the 10 frames after quit
    // are skipped.
    EXPECT_EQ(Time::frameCount(), 0);
}

}  // namespace
