// The main controller: start-up, first-start units, the wallet, saving on pause and
// quit, the internet checks, the store page and the loading cover.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <httplib.h>

#include <limits>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/net/network_reachability.h"
#include "engine/store/pref_store.h"
#include "game/common/base_controller.h"
#include "game/common/const.h"
#include "game/common/date_clock.h"
#include "game/common/game_info.h"
#include "game/data/config/game_config.h"
#include "game/data/records/record_json.h"
#include "game/scenes/boot_scene.h"
#include "game/shell/main_controller.h"
#include "game/shell/popup_alert.h"
#include "game/shell/popup_controller.h"
#include "game/shell/popup_loading.h"
#include "shell_fixture.h"

using Controllers::BaseController;
using Controllers::MainController;
using kestrel::test::ShellFixture;
using Puzzle::DateTime;
using Puzzle::UnitEntity;
using Puzzle::Entity::Race;

namespace {

// The base fixture has launched an engine with the scripted kit before a test body runs, but no
// controller exists until Start() is called. That gap lets a test change the records, the screen
// size or the kit first and then watch what the start makes of them.
class MainControllerTest : public ShellFixture {
protected:
    // The persistent half of the first scene, started (its first frame run).
    MainController* Start() {
        MainController* main = Scenes::BuildMainController();
        Frames(1);
        return main;
    }
    // Reads the stored text rather than the live record, so a check on the result proves that a
    // write took place. Text that does not parse fails the test and gives a default record, which
    // lets the remaining checks run without dereferencing an empty result.
    static Puzzle::Data::SaveGameData StoredGame() {
        auto read = Puzzle::Data::RecordJson::ReadSaveGameData(engine::PlayerPrefs::GetString("SaveGameData"));
        EXPECT_TRUE(read.ok());
        return read.ok() ? *read : Puzzle::Data::SaveGameData{};
    }
    // Replaces the time source in the engine that runs now. Launch() builds a new engine, so a
    // test that relaunches has to fix the clock again if it still needs it.
    void FixClock(DateTime when) {
        eng().Service<Puzzle::DateClock>().now = [when] { return when; };
    }
};

TEST_F(MainControllerTest, StartingRunsTheKitRegistersTheTuningDefaultsAndIsFoundByEveryController) {
    engine::LogCapture log;
    MainController* main = Start();
    EXPECT_EQ(MainController::Instance(), main);
    EXPECT_EQ(MainController::Find(), main);
    EXPECT_EQ(kit.initializeCalls, 1);
    // The whole set is compared, so a default that is missing, added or altered on the way to the
    // remote config fails here.
    EXPECT_EQ(kit.remote.entries, Consts::GameConfig::Instance().DefaultConfigs());
    EXPECT_TRUE(log.Contains("Init Main Controller"));
    ASSERT_TRUE(main->Popup);
    EXPECT_TRUE(main->Popup->PopupAlert);
    EXPECT_TRUE(main->Popup->PopupLoading);
    // The object has to live outside the ordinary scenes, or a load that replaces the scene would
    // take the controller and its popups with it.
    EXPECT_EQ(main->gameObject()->sceneHandle(), engine::SceneManager::kDontDestroyOnLoadHandle);
}

TEST_F(MainControllerTest, WithoutAKitTheStartSkipsItsStepsAndStillSetsUpThePlayer) {
    // This replaces the scripted run made by the fixture's constructor. Launch() also blanks the
    // kit record, so the empty entries below show that this start registered nothing. No
    // controller ran before, so it still counts as a first start and places two units.
    Launch(kestrel::test::Kit::None);
    Start();
    EXPECT_TRUE(kit.remote.entries.empty());
    EXPECT_EQ(Data().SaveGameData.Units.size(), 2u);
}

TEST_F(MainControllerTest, ASecondMainControllerIsRemovedAndTheFirstStaysTheInstance) {
    MainController* first = Start();
    // Capturing begins after the first start, so the warning checked below can come only from the
    // second controller.
    engine::LogCapture log;
    Scenes::BuildMainController();
    Frames(1);
    EXPECT_EQ(MainController::Instance(), first);
    EXPECT_EQ(engine::FindObjectsOfType<MainController>().size(), 1u);
    EXPECT_EQ(kit.initializeCalls, 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "A main controller already runs"));
}

TEST_F(MainControllerTest, TheCachedLookupFindsANewMainControllerOnceTheOldOneIsGone) {
    MainController* first = Start();
    ASSERT_EQ(MainController::Find(), first);
    engine::DestroyImmediate(first->gameObject());
    // The destroyed controller must read as null, not as a stale pointer. The null answer must not
    // stick either: the lookup after the next start has to find the new object.
    EXPECT_EQ(MainController::Find(), nullptr);
    MainController* second = Start();
    EXPECT_EQ(MainController::Find(), second);
}

// A screen size in pixels and the height expected once the width is scaled to 1080, which is 1080
// * height / width.
struct ScreenCase {
    int width, height, expectedHeight;
};

class ScreenMetricsTest : public MainControllerTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ScreenMetricsTest, TheScreenMetricsAre1080WideAndFollowTheScreensProportions) {
    // The size is set before Start() because the start works out the metrics and logs them.
    engine::Screen::SetSize(GetParam().width, GetParam().height);
    engine::LogCapture log;
    Start();
    EXPECT_EQ(CONST::SCREEN_WIDTH(), 1080);
    EXPECT_EQ(CONST::SCREEN_HEIGHT(), GetParam().expectedHeight);
    EXPECT_TRUE(log.Contains("1080x" + std::to_string(GetParam().expectedHeight)));
}

// Worked heights: 720x1600 gives 1080 * 1600 / 720 = 2400, and 1440x2960 gives 2220. The last case
// does not divide evenly: 1080 * 1777 / 1000 = 1919.16, kept as the whole number 1919.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenMetricsTest,
                         ::testing::Values(ScreenCase{1080, 1920, 1920}, ScreenCase{720, 1600, 2400},
                                           ScreenCase{1440, 2960, 2220}, ScreenCase{1000, 1777, 1919}));

TEST_F(MainControllerTest, AFirstStartPlacesAMeleeInCellTwoAndARangerInCellFourOnlyOnce) {
    engine::LogCapture log;
    Start();
    // The keys are the cells, so the comparison checks the places as well as the races, and a
    // third unit would fail it.
    const std::map<int, UnitEntity> starters{{2, UnitEntity{0, Race::Melee}}, {4, UnitEntity{0, Race::Ranger}}};
    EXPECT_EQ(Data().SaveGameData.Units, starters);
    EXPECT_FALSE(Data().UserData.IsFirstOpen());
    EXPECT_TRUE(log.Contains("==> Handle First Open"));
    // Stored at once: a run that ends without a pause or quit keeps them.
    EXPECT_EQ(StoredGame().Units, starters);

    // The player sells the Melee; the next start does not give it back.
    Data().SaveGameData.Units.erase(2);
    // The erase changed only the record in memory. The quit writes it, and Launch() then reads the
    // same data folder, so the new run starts from a board with cell 2 empty.
    eng().SendApplicationQuit();
    Launch();
    Start();
    EXPECT_EQ(Data().SaveGameData.Units, (std::map<int, UnitEntity>{{4, UnitEntity{0, Race::Ranger}}}));
}

TEST_F(MainControllerTest, AStartAfterTheHudHasRunDoesNotRunTheFirstStartSetup) {
    // Clearing this flag before the start is what marks the player as known. The board then stays
    // empty, because a start fills it only as part of the first-start setup.
    Data().UserData.SetIsFirstTimePlaying(false);
    engine::LogCapture log;
    Start();
    EXPECT_TRUE(Data().SaveGameData.Units.empty());
    EXPECT_FALSE(log.Contains("==> Handle First Open"));
}

// One operation on a starting balance. The ok field is the expected return of SpendGem and is not
// read for AddGem cases; name becomes the end of the test's name, so it must be unique and hold
// only letters, digits or underscores.
struct WalletCase {
    const char* name;
    int64_t balance;
    bool spend;  // SpendGem, else AddGem
    int64_t val;
    bool ok;
    int64_t after;
};

class WalletTest : public MainControllerTest, public ::testing::WithParamInterface<WalletCase> {};

TEST_P(WalletTest, GemOperationsChangeTheStoredBalanceOnlyAsAllowed) {
    const WalletCase c = GetParam();
    MainController* main = Start();
    Data().UserData.SetGem(c.balance);
    engine::LogCapture log;
    if (c.spend) {
        EXPECT_EQ(main->SpendGem(c.val), c.ok);
        // The message belongs to a spend that is refused for lack of gems. A negative amount is
        // refused without it: spending -10 from 40 returns false, logs no such line and leaves 40.
        EXPECT_EQ(log.Contains("You not enough Gem!"), !c.ok && c.val >= 0);
    } else {
        main->AddGem(c.val);
        // The line carries the amount as asked and the balance after limiting. Adding 100 to kMax
        // - 5 logs 100 and kMax, although the balance rose by just 5.
        EXPECT_TRUE(log.Contains("==> Gem: normal " + std::to_string(c.val) + " " + std::to_string(c.after)));
    }
    EXPECT_EQ(Data().UserData.Gem(), c.after);
    // The stored text as written (a negative balance is written as held, though a start
    // would not load it).
    const auto stored = nlohmann::json::parse(engine::PlayerPrefs::GetString("UserData"), nullptr, false);
    // Parsing was told not to throw, so broken text arrives as a discarded value and is caught
    // here as a failed check.
    ASSERT_TRUE(stored.is_object());
    // The fallback of -1 is no case's expected balance, so a missing field cannot pass as a match.
    EXPECT_EQ(stored.value("Gem", int64_t{-1}), c.after) << "every change is stored at once";
}

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

// The sums reach past 32 bits (4 + 3 billion) and past both ends of 64 bits. kMax - 5 + 100 would
// overflow by 95, which is undefined for signed integers, so the balance must stop at kMax, and
// likewise at kMin. The spends sit on either side of the limit: 40 of 40 leaves 0, while 41 of 40
// is refused and changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, WalletTest,
    ::testing::Values(WalletCase{"AddToBalance", 10, false, 25, true, 35},
                      WalletCase{"AddBeyondFiveBillion", 4'000'000'000, false, 3'000'000'000, true, 7'000'000'000},
                      WalletCase{"AddSaturatesAtTheTop", kMax - 5, false, 100, true, kMax},
                      WalletCase{"AddNegativeSaturatesAtTheBottom", kMin + 5, false, -100, true, kMin},
                      WalletCase{"SpendExactBalanceLeavesZero", 40, true, 40, true, 0},
                      WalletCase{"SpendOneMoreIsRefused", 40, true, 41, false, 40},
                      WalletCase{"SpendFromEmpty", 0, true, 1, false, 0},
                      WalletCase{"SpendNothing", 0, true, 0, true, 0},
                      WalletCase{"SpendNegativeIsRefused", 40, true, -10, false, 40},
                      WalletCase{"SpendLargeAmount", kMax, true, kMax, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainControllerTest, PausingAndQuittingStoreTheGameRecordWithTheOfflineTimeAndResumingDoesNot) {
    Start();
    const DateTime paused = *DateTime::FromParts(2024, 3, 9, 18, 30, 5, 0, DateTime::Kind::Local, 60);
    const DateTime quit = *DateTime::FromParts(2024, 3, 9, 21, 0, 0, 0, DateTime::Kind::Local, 60);

    Data().SaveGameData.NumLevelCompleted = 7;
    FixClock(paused);
    eng().SendApplicationPause(true);
    EXPECT_EQ(StoredGame().NumLevelCompleted, 7);
    EXPECT_EQ(StoredGame().LastOfflineDateTime, paused);

    Data().SaveGameData.NumLevelCompleted = 8;
    FixClock(quit);
    // The record in memory already says 8 and the clock has moved on, so a write on resume would
    // show up as 8 in the stored text.
    eng().SendApplicationPause(false);
    EXPECT_EQ(StoredGame().NumLevelCompleted, 7) << "resuming writes nothing";

    eng().SendApplicationQuit();
    EXPECT_EQ(StoredGame().NumLevelCompleted, 8);
    EXPECT_EQ(StoredGame().LastOfflineDateTime, quit);

    // No controller is started in this run, so the time is seen as it was loaded, before a start
    // could touch it.
    Launch();
    EXPECT_EQ(Data().SaveGameData.LastOfflineDateTime, quit) << "the next run reads the time away from there";
}

TEST_F(MainControllerTest, ReachabilityIsRecordedForTheNetworkWatch) {
    MainController* main = Start();
    engine::LogCapture log;
    engine::Reachability::SetOverride(engine::NetworkReachability::NotReachable);
    EXPECT_FALSE(main->CheckInternetReachable());
    EXPECT_TRUE(GameInfo::IsLastestCheckNetworkFail());
    EXPECT_TRUE(log.Contains("Error. Check internet connection!"));
    engine::Reachability::SetOverride(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_TRUE(main->CheckInternetReachable());
    EXPECT_FALSE(GameInfo::IsLastestCheckNetworkFail());
    // The override is static state, so it is cleared for whatever runs next. The checks above are
    // EXPECTs, which do not leave the test on failure, so this line is still reached.
    engine::Reachability::SetOverride(std::nullopt);
}

TEST_F(MainControllerTest, TheStorePageIsTheMarketAddressOfTheApplication) {
    Start()->OpenAppInStore();
    EXPECT_EQ(opened, (std::vector<std::string>{"market://details?id=com.kestrel.game"}));
}

TEST_F(MainControllerTest, TheLoadingCoverIsReleasedFiveSecondsAfterTheFirstLevelLoadAndOnlyOnce) {
    MainController* main = Start();
    int hidden = 0;
    main->DelayShowBannerAds([&] { ++hidden; });
    // At 60 frames a second this is 294 frames. The next 0.2 s adds 12 and ends at 5.1 s, so the
    // two checks bracket the five-second mark.
    Seconds(4.9);
    EXPECT_EQ(hidden, 0);
    Seconds(0.2);
    EXPECT_EQ(hidden, 1);
    // A later call must drop its callback: six seconds, longer than the first wait, pass without a
    // second count.
    main->DelayShowBannerAds([&] { ++hidden; });
    Seconds(6);
    EXPECT_EQ(hidden, 1);
}

// A local page server for the connection test.
class PageServer {
public:
    // Routes are added before the thread starts serving. The handlers copy the status and body,
    // because they run after this constructor's locals are gone.
    PageServer() {
        auto route = [this](const char* path, int status, const std::string& body) {
            server_.Get(path, [status, body](const httplib::Request&, httplib::Response& res) {
                res.status = status;
                res.set_content(body, "text/html");
            });
        };
        // This opening is 81 characters long, so the 80 that the fetch keeps still hold the
        // schema.org marker that the tests look for.
        const std::string page = R"(<!doctype html><html itemscope="" itemtype="http://schema.org/WebPage" lang="en">)";
        route("/ok", 200, page + "<body>rest of the page</body></html>");
        // The 100 leading spaces push the marker beyond the first 80 characters. The page loads,
        // yet the part that is judged holds nothing but spaces.
        route("/late", 200, std::string(100, ' ') + page);
        route("/s298", 298, page);
        route("/s299", 299, page);
        route("/s404", 404, page);
        route("/s500", 500, page);
        route("/short", 200, "hi");
        port_ = server_.bind_to_any_port("127.0.0.1");
        // The socket listens from the bind on; connections wait in its backlog.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~PageServer() {
        // The stop has to come before the join, since the thread stays in its listening loop until
        // told to end. The join is needed because destroying a running std::thread terminates the
        // program.
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

TEST_F(MainControllerTest, ThePageFetchGivesTheFirst80CharactersOfA2xxPageBelow299AndEmptyOtherwise) {
    PageServer server;
    EXPECT_EQ(MainController::GetHtmlFromUri(server.Url("/ok")).size(), 80u);
    EXPECT_NE(MainController::GetHtmlFromUri(server.Url("/ok")).find("schema.org/WebPage"), std::string::npos);
    // 298 is the highest status accepted. 299 belongs to the 2xx range but counts as a failure, as
    // the loop below checks.
    EXPECT_NE(MainController::GetHtmlFromUri(server.Url("/s298")), "");
    EXPECT_EQ(MainController::GetHtmlFromUri(server.Url("/short")), "hi");
    for (const char* path : {"/s299", "/s404", "/s500"})
        EXPECT_EQ(MainController::GetHtmlFromUri(server.Url(path)), "") << path;
    EXPECT_EQ(MainController::GetHtmlFromUri("http://127.0.0.1:1/"), "") << "nobody listens";
    EXPECT_EQ(MainController::GetHtmlFromUri("not an address"), "");
}

// A page to fetch, whether the check should be recorded as failed, and the log line that tells the
// outcomes apart: marker found, page without the marker, or no page.
struct ConnectCase {
    const char* path;
    bool failed;
    const char* line;
};

TEST_F(MainControllerTest, TheConnectionTestJudgesThePageRecordsTheResultAndHidesTheLoadingPopup) {
    PageServer server;
    MainController* main = Start();
    for (const ConnectCase& c :
         {ConnectCase{"/ok", false, "Connect Internet success!"}, ConnectCase{"/late", true, "Not Found Connection!"},
          ConnectCase{"/s404", true, "No Connection!"}}) {
        // The popup is opened in each round, so finding it closed afterwards shows that this check
        // hid it, on success and on both kinds of failure.
        main->Popup->PopupLoading->Show(false);
        engine::LogCapture log;
        main->connectionTestUrl = server.Url(c.path);
        // The result is read right after this call with no frame run between, so the check has to
        // finish before it returns.
        main->CheckInternetConnect();
        EXPECT_EQ(GameInfo::IsLastestCheckInternetFail(), c.failed) << c.path;
        EXPECT_TRUE(log.Contains(c.line)) << c.path;
        EXPECT_FALSE(main->Popup->PopupLoading->IsShowing()) << c.path;
    }
}

}  // namespace
