#pragma once
// What the table tests share: a fresh engine per test, a log capture, the content
// root put back afterwards, and sheet texts to hand the managers as replacements.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/data/config/game_config.h"
#include "tests/support/temp_dir.h"

namespace kestrel::test {

class TablesTest : public ::testing::Test {
protected:
    ~TablesTest() override { engine::Resources::SetRoot(savedRoot_); }

    // The committed content of the source tree (not a copy).
    static std::filesystem::path SourceContent() { return KESTREL_SOURCE_CONTENT_DIR; }

    // A copy of the shipped content that a test may break.
    std::filesystem::path CopyContent() {
        auto root = temp_.path() / "content";
        std::filesystem::copy(SourceContent(), root, std::filesystem::copy_options::recursive);
        return root;
    }

    engine::Engine eng;
    engine::LogCapture log;
    TempDir temp_;

private:
    std::filesystem::path savedRoot_ = engine::Resources::Root();
};

// An economy text with one row per level 1..3 in every sheet, prices 100/20.
inline const char* kSmallEconomy = R"({
  "Cost": [{"Lv": "1", "Cost": "100", "IncPerUnit": "20"}, {"Lv": 2, "Cost": 200, "IncPerUnit": 0},
           {"Lv": "3", "Cost": "300", "IncPerUnit": "30"}],
  "Earn": [{"Lv": 1, "LoseMin": 5, "LoseMax": 8, "WinMin": 20, "WinMax": 20},
           {"Lv": 2, "LoseMin": 5, "LoseMax": 8, "WinMin": 20, "WinMax": 25},
           {"Lv": 3, "LoseMin": 9, "LoseMax": 1, "WinMin": 1, "WinMax": 2}],
  "Offline": [{"Lv": 1, "GemPerMinute": "150"}, {"Lv": 2, "GemPerMinute": "1.5"}, {"Lv": 3, "GemPerMinute": "abc"}],
  "Reward": [{"Lv": 1, "Multiply": 3}, {"Lv": 2, "Multiply": 4}, {"Lv": 3, "Multiply": 2147483647}]
})";

}  // namespace kestrel::test
