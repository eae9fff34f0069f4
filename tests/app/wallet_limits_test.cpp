// The wallet at the 64-bit limits: gem operations saturate instead of wrapping, and a
// balance at the top limit survives the store and a restart digit for digit (a trip
// through a double would round it). A negative balance is written as held but never
// loaded: a start takes it as damage and begins from an empty wallet.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <limits>
#include <string>

#include "engine/store/pref_store.h"
#include "game/data/records/record_json.h"
#include "game/scenes/boot_scene.h"
#include "game/shell/main_controller.h"
#include "tests/game/shell/shell_fixture.h"

namespace {

using Controllers::MainController;
using Puzzle::Data::RecordJson;

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

class WalletLimitsTest : public kestrel::test::ShellFixture {
protected:
    MainController* Start() {
        MainController* main = Scenes::BuildMainController();
        Frames(1);
        return main;
    }
    // The balance in the stored text, as written.
    static int64_t StoredGem() {
        const auto stored = nlohmann::json::parse(engine::PlayerPrefs::GetString("UserData"), nullptr, false);
        EXPECT_TRUE(stored.is_object());
        return stored.is_object() ? stored.value("Gem", int64_t{-1}) : -1;
    }
};

TEST_F(WalletLimitsTest, SequencesOfGemOperationsNeverWrapPastEitherLimit) {
    struct Step {
        char op;  // '+' AddGem, '-' SpendGem, '=' set the balance
        int64_t val;
        bool ok;
        int64_t after;
    };
    const Step steps[] = {
        {'=', kMax - 100, true, kMax - 100},
        {'+', 100, true, kMax},  // exactly at the top: no saturation needed
        {'+', 1, true, kMax},
        {'+', kMax, true, kMax},  // beyond it: held
        {'-', kMax, true, 0},
        {'-', 1, false, 0},
        {'+', kMin, true, kMin},
        {'+', -1, true, kMin},  // the bottom holds too
        {'+', kMax, true, -1},
        {'-', kMin, false, -1},  // no negative spend, not even the lowest
        {'-', 0, false, -1},
        {'+', kMin, true, kMin},  // a debt pays for nothing
        {'+', kMax, true, -1},
        {'+', 1, true, 0},
    };
    MainController* main = Start();
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(1, s.op) + std::to_string(s.val));
        if (s.op == '=') Data().UserData.SetGem(s.val);
        else if (s.op == '+') main->AddGem(s.val);
        else EXPECT_EQ(main->SpendGem(s.val), s.ok);
        EXPECT_EQ(Data().UserData.Gem(), s.after);
        EXPECT_EQ(StoredGem(), s.after);
    }
}

TEST_F(WalletLimitsTest, ABalanceAtTheLimitLoadsBackExactlyAfterARestart) {
    for (const int64_t balance : {kMax, kMax - 1, kMin, kMin + 1, int64_t{9007199254740993}}) {
        SCOPED_TRACE(balance);
        Launch();
        Start();
        Data().UserData.SetGem(balance);
        Launch();
        Start();
        EXPECT_EQ(Data().UserData.Gem(), balance < 0 ? 0 : balance);
    }
}

TEST(WalletRecordLimitsTest, AStoredGemBeyondTheLimitsIsDroppedNotWrapped) {
    for (const char* gem : {"9223372036854775808", "18446744073709551615", "1e19", "9.3e18", "-1e300"}) {
        SCOPED_TRACE(gem);
        auto read = RecordJson::ReadUserData(std::string("{\"CurrentLevel\":4,\"Gem\":") + gem + "}");
        ASSERT_TRUE(read.ok());
        EXPECT_EQ(read->Gem(), 0) << "the new-record value, not a wrapped one";
        EXPECT_EQ(read->CurrentLevel(), 4) << "the rest of the record still loads";
    }
}

}  // namespace
