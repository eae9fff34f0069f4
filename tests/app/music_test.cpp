// The music through the real windowed game, its mix written to a file by SDL's disk
// sound driver: the shipped Ogg Vorbis music is heard from the loading cover on, and
// with the music file cut short the game logs one error naming it and plays on in
// silence.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace music {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The loudest sample of a mix of 16-bit samples.
int Peak(const std::string& mix) {
    std::vector<int16_t> samples(mix.size() / 2);
    std::memcpy(samples.data(), mix.data(), samples.size() * 2);
    int peak = 0;
    for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

std::vector<std::string> ErrorLines(const std::string& errors) {
    std::vector<std::string> out;
    std::istringstream in(errors);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("[error]", 0) == 0) out.push_back(line);
    return out;
}

TEST(MusicTest, TheWindowedGamePlaysTheShippedMusicAndPlaysOnSilentlyWithoutIt) {
    engine::Debug::SetStderrEnabled(false);
    ASSERT_TRUE(fs::exists(kestrel::test::KestrelBinary()));
    const fs::path shipped = KESTREL_SOURCE_CONTENT_DIR;
    kestrel::test::TempDir damaged;
    fs::copy(shipped, damaged.path(), fs::copy_options::recursive);
    const std::string music = kestrel::test::ReadFile(shipped / "Audios/Bg.ogg");
    kestrel::test::WriteFile(damaged / "Audios/Bg.ogg", music.substr(0, music.size() / 3));

    struct Case {
        const char* what;
        fs::path content;
        bool heard;
    };
    const Case cases[] = {
        {"shipped music", shipped, true},
        {"music cut short", damaged.path(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kestrel::test::TempDir data;
        const fs::path mix = data / "mix.raw";
        kestrel::test::ChildProcess::Options options;
        options.args = {"--data-dir", (data / "d").string(), "--content", c.content.string(), "--seed", "1", "--script",
                        "-"};
        // The music starts under the loading cover.
        options.stdinText = "frames 60\nexpect-visible FakeLoading\nquit\n";
        const char* asan = std::getenv("ASAN_OPTIONS");
        // A windowed child unloads the GL driver on closing its window; what the driver
        // keeps can then no longer be named, so a sanitizer build's child does not check
        // for leaks.
        options.env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + mix.string(),
                       "SDL_DISKAUDIODELAY=2",
                       std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") + "detect_leaks=0"};
        kestrel::test::ChildProcess game(kestrel::test::KestrelBinary(), options);
        const auto status = game.WaitForExit(180s);
        const std::string errors = game.errors();
        ASSERT_TRUE(status && WIFEXITED(*status)) << errors;
        EXPECT_EQ(WEXITSTATUS(*status), 0) << errors;
        for (const std::string& line : game.lines()) EXPECT_NE(line.find("\"ok\":true"), std::string::npos) << line;

        const auto logged = ErrorLines(errors);
        const int peak = Peak(kestrel::test::ReadFile(mix));
        if (c.heard) {
            EXPECT_TRUE(logged.empty()) << errors;
            EXPECT_GT(peak, 32767 / 5) << "the music is heard";
        } else {
            ASSERT_EQ(logged.size(), 1u) << errors;
            EXPECT_NE(logged[0].find("Audios/Bg"), std::string::npos) << logged[0];
            EXPECT_EQ(peak, 0) << "nothing plays in place of the music";
        }
    }
}

}  // namespace music
