// Portraits: every unit level of both races and every boss ships one, drawn from its
// own model, at the path its asset names; and `kestrel portraits` draws them again with
// the game's renderer.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// A decoder of its own, private to this file: the test links no renderer.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "tests/support/run_kestrel.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace portraits_test {

namespace fs = std::filesystem;
using kestrel::test::KestrelBinary;

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    // Pixels unlike the corner's: the figure on its background.
    int Figure() const {
        int n = 0;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4)
            if (std::abs(rgba[i] - rgba[0]) + std::abs(rgba[i + 1] - rgba[1]) + std::abs(rgba[i + 2] - rgba[2]) > 60)
                ++n;
        return n;
    }
};

Picture Read(const fs::path& file) {
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &p.width, &p.height, &channels, 4);
    if (data) p.rgba.assign(data, data + static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4);
    stbi_image_free(data);
    return p;
}

// The avatar each unit and boss asset names.
std::vector<std::pair<std::string, std::string>> Avatars(const fs::path& content) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const char* folder : {"Units", "Bosses"})
        for (const auto& entry : fs::directory_iterator(content / folder)) {
            std::ifstream in(entry.path());
            const auto data = nlohmann::json::parse(in, nullptr, false);
            if (data.is_object() && data.contains("builder") && data.value("avatar", std::string()) != "")
                out.emplace_back(entry.path().stem().string(), data["avatar"].get<std::string>());
        }
    return out;
}

TEST(PortraitsTest, EveryUnitLevelAndBossShipsADistinctPortraitOfItsModel) {
    const fs::path content = KESTREL_SOURCE_CONTENT_DIR;
    const auto avatars = Avatars(content);
    std::set<std::string> units;
    std::set<std::vector<unsigned char>> distinct;
    for (const auto& [asset, avatar] : avatars) {
        SCOPED_TRACE(asset);
        units.insert(asset);
        const Picture p = Read(content / (avatar + ".png"));
        ASSERT_GT(p.width, 0) << avatar << ".png is missing or unreadable";
        EXPECT_EQ(p.width, p.height);
        EXPECT_GT(p.Figure(), p.width * p.height / 20) << "no figure on the background";
        distinct.insert(p.rgba);
    }
    for (const char* race : {"Melee", "Ranger"})
        for (int level = 1; level <= 11; ++level)
            EXPECT_TRUE(units.count(race + std::string(" ") + std::to_string(level))) << race << level;
    EXPECT_GE(avatars.size(), 27u);
    // No two the same picture: each is drawn from its own model.
    EXPECT_EQ(distinct.size(), avatars.size());
}

// The tool mode draws a portrait into a content folder: a copy of the shipped one,
// without its pictures.
TEST(PortraitsTest, TheToolModeDrawsAPortraitFromTheModel) {
    const fs::path binary = KestrelBinary();
    if (!fs::exists(binary)) GTEST_SKIP() << "no kestrel binary at " << binary << " (build the kestrel target)";
    kestrel::test::TempDir dir;
    const fs::path content = dir.path() / "content";
    fs::copy(KESTREL_SOURCE_CONTENT_DIR, content, fs::copy_options::recursive);
    fs::remove_all(content / "Avatars");

    const std::string contentArg = content.string();
    std::vector<std::string> args = {binary.string(), "portraits", "--content", contentArg,
                                     "--size",        "96",        "--only",    "Ranger 7"};
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The child draws with the GL driver, which it unloads on closing its window; what
    // the driver keeps can then no longer be named, so a sanitizer build's child does
    // not check for leaks (the renderer's own tests check the drawing code in-process).
    std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen"};
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("SDL_VIDEODRIVER=", 0) == 0) continue;
        if (entry.rfind("ASAN_OPTIONS=", 0) == 0) env.push_back(entry + ":detect_leaks=0");
        else env.push_back(entry);
    }
    if (!std::getenv("ASAN_OPTIONS")) env.push_back("ASAN_OPTIONS=detect_leaks=0");
    std::vector<char*> envp;
    envp.reserve(env.size() + 1);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    const Picture drawn = Read(content / "Avatars" / "Ranger 7.png");
    ASSERT_EQ(drawn.width, 96);
    EXPECT_EQ(drawn.height, 96);
    EXPECT_GT(drawn.Figure(), 96 * 96 / 20);
    // Only the one asked for.
    EXPECT_FALSE(fs::exists(content / "Avatars" / "Ranger 6.png"));
}

}  // namespace portraits_test
