// The shipped table content, the sheet pipeline and the designers' data tool.
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "game/data/tables/gem_manager.h"
#include "game/data/tables/table_asset_loader.h"
#include "game/data/tables/table_asset_source.h"
#include "game/data/tables/table_check.h"
#include "game/tools/data_command.h"
#include "tests/engine/net/local_server.h"
#include "tests/game/tables/tables_test_env.h"

namespace kestrel::test {
namespace {

namespace fs = std::filesystem;
using Puzzle::Data::TableAssetSource;
using Puzzle::Data::TableCheck;

// Rewrites a text file line by line; `edit` may change or clear (drop) lines.
void EditLines(const fs::path& file, const std::function<void(std::vector<std::string>&)>& edit) {
    // The whole file is read before anything is written back to the same path. Reading by line
    // drops the line ends, which are put back on writing.
    std::istringstream in(ReadFile(file));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    edit(lines);
    std::string out;
    // An edit removes a row by clearing it, which keeps the positions of the others while it
    // loops. Lines that were blank from the start are dropped as well, and the last line ends in a
    // newline whether or not it did before.
    for (const auto& line : lines)
        if (!line.empty()) out += line + "\n";
    WriteFile(file, out);
}

void DropLineStartingWith(const fs::path& file, const std::string& prefix) {
    EditLines(file, [&](auto& lines) {
        // Only the first match is dropped. Prefixes include the comma after the level, so "5,"
        // finds the row of level 5 and not that of level 50.
        for (auto& line : lines)
            if (line.starts_with(prefix)) {
                line.clear();
                return;
            }
        // Reaching this point means the sheet no longer has the row. Failing here points at the
        // test's outdated edit, where going on would report a check that found no fault.
        FAIL() << "no line starting with " << prefix << " in " << file;
    });
}

// The first occurrence is replaced. Patterns that begin with a newline are tied to the start of a
// row: "\n1,100," cannot match inside the row of level 11. When the text is missing, the file
// stays as it is and the assertion leaves this function but not its caller.
void ReplaceText(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = ReadFile(file);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " in " << file;
    text.replace(at, from.size(), to);
    WriteFile(file, text);
}

class TableContent : public TablesTest {
protected:
    fs::path Sheets(const fs::path& root, const std::string& asset) { return root / "sheets" / asset; }
};

TEST_F(TableContent, ShippedAssetsMatchTheirSheets) {
    // With write off the assets are built and compared but not saved, so the test leaves the
    // source tree unchanged. The messages below may call front() because GoogleTest evaluates them
    // only when the expectation has failed, and the list then has an entry.
    const auto report = TableAssetSource::BuildAll(SourceContent(), /*write=*/false);
    EXPECT_TRUE(report.errors.empty()) << report.errors.front();
    EXPECT_TRUE(report.stale.empty()) << report.stale.front()
                                      << ".json is out of date with its CSV sheets: run `kestrel data build` "
                                         "(cmake --build build/default --target content_tables) and commit the result";
    // The list is complete and ordered, so adding an asset to the content means adding its name
    // here.
    EXPECT_EQ(TableAssetSource::AssetNames(SourceContent()),
              (std::vector<std::string>{"BossGDL", "KestrelGDL", "LevelGDL"}));
}

TEST_F(TableContent, DataCheckPassesOnTheShippedContent) {
    // The check is called without --content, so it reads from this root, as does TableCheck::Run
    // below.
    engine::Resources::SetRoot(SourceContent());
    EXPECT_EQ(RunDataCommand({"check"}), 0);
    const auto report = TableCheck::Run();
    EXPECT_TRUE(report.ok()) << report.faults.front();
    EXPECT_EQ(report.levels, 100);
    EXPECT_EQ(report.bossLevels, 10);
}

// One way to damage a copy of the content, paired with a piece of the message the check must print
// for it. The text is searched for within the whole output, so other faults may be reported beside
// it.
struct BrokenCase {
    const char* name;
    std::function<void(const fs::path& root)> breakIt;
    const char* fault;
    // Turned off where the damage lies outside the sheets or where a rebuild would repair it:
    // building again would restore a deleted asset or bring an outdated one up to date.
    bool rebuild = true;  // rebuild the assets from the sheets after breaking them
    // GoogleTest finds this by name and prints the case's name on failure, where it would
    // otherwise dump the struct's bytes.
    friend void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }
};

class BrokenContent : public TableContent, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenContent, DataCheckReportsTheFaultAndFails) {
    // The damage is done to a copy, so cases cannot affect each other or the shipped content.
    const fs::path root = CopyContent();
    GetParam().breakIt(root);
    if (GetParam().rebuild) {
        // `data build` writes nothing from faulty sheets; written all the same, as an
        // older build would have left them, the check still finds the fault.
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        EXPECT_EQ(RunDataCommand({"--content", root.string(), "build"}), 1);
        testing::internal::GetCapturedStdout();
        const std::string refused = testing::internal::GetCapturedStderr();
        EXPECT_NE(refused.find(GetParam().fault), std::string::npos) << refused;
        // This has to succeed although the command has just refused the same sheets. BuildAll can
        // thus turn these sheets into assets, and the stricter judgement belongs to the command
        // and the check.
        ASSERT_TRUE(TableAssetSource::BuildAll(root, /*write=*/true).ok());
    }
    // Set after the build, which was told its folder through --content; the check that follows
    // gets no folder and depends on this.
    engine::Resources::SetRoot(root);

    testing::internal::CaptureStdout();
    EXPECT_EQ(RunDataCommand({"check"}), 1);
    // The check lists its faults on standard output, unlike the build above, which writes its
    // refusal to standard error.
    const std::string all = testing::internal::GetCapturedStdout();
    EXPECT_NE(all.find(std::string(GetParam().fault)), std::string::npos) << "faults:\n" << all;
}

// Messages give positions as a spreadsheet shows them: the header is row 1, so level 3 stands in
// row 4, and the columns are letters. Many edits splice text into an existing cell, which explains
// values such as 'abc304', where abc was put in front of the 304 already there.
const BrokenCase kBroken[] = {
    {"MissingCostRow", [](const fs::path& r) { DropLineStartingWith(r / "sheets/KestrelGDL/Cost.csv", "5,"); },
     "KestrelGDL \"Cost\": no row for level 5"},
    {"MissingRewardRows",
     [](const fs::path& r) {
         // Four rows are removed to show how gaps are put together: neighbours 7, 8 and 9 become
         // 7-9, and 40 stands by itself.
         for (const char* lv : {"7,", "8,", "9,", "40,"}) DropLineStartingWith(r / "sheets/KestrelGDL/Reward.csv", lv);
     },
     "KestrelGDL \"Reward\": no row for level 7-9, 40"},
    {"MissingLevelRow", [](const fs::path& r) { DropLineStartingWith(r / "sheets/LevelGDL/Level.csv", "50,"); },
     "LevelGDL \"Level\": no row for level 50"},
    {"MissingBossEarnRow", [](const fs::path& r) { DropLineStartingWith(r / "sheets/BossGDL/Earn.csv", "20,"); },
     "BossGDL \"Earn\": no row for boss level 20"},
    {"CellThatDoesNotConvert",
     [](const fs::path& r) { ReplaceText(r / "sheets/KestrelGDL/Earn.csv", "\n3,", "\n3,abc"); },
     "sheet KestrelGDL/Earn, row 4, column B (LoseMin): 'abc304' is not a whole number"},
    {"UnknownColumn",
     [](const fs::path& r) { ReplaceText(r / "sheets/KestrelGDL/Cost.csv", "IncPerUnit", "IncPerUnits"); },
     "no column \"IncPerUnits\""},
    {"SlotBeyondTheLastUnitLevel",
     [](const fs::path& r) { ReplaceText(r / "sheets/LevelGDL/Level.csv", "\n1,,,M0", "\n1,,,M11"); },
     "sheet LevelGDL/Level, row 2, column D (R1_3): 'M11' is not a unit: M0 to M10, R0 to R10 or empty"},
    {"SlotOfNoRace", [](const fs::path& r) { ReplaceText(r / "sheets/LevelGDL/Level.csv", "\n1,,,M0", "\n1,,,Q9"); },
     "sheet LevelGDL/Level, row 2, column D (R1_3): 'Q9' is not a unit"},
    {"PriceThatIsNotANumber",
     [](const fs::path& r) { ReplaceText(r / "sheets/KestrelGDL/Cost.csv", "\n2,104,", "\n2,abc,"); },
     "sheet KestrelGDL/Cost, row 3, column B (Cost): 'abc' is not a whole number"},
    {"FreeUnit", [](const fs::path& r) { ReplaceText(r / "sheets/KestrelGDL/Cost.csv", "\n2,104,", "\n2,0,"); },
     "sheet KestrelGDL/Cost, row 3, column B (Cost): '0' is not a price above 0"},
    {"NegativePrice", [](const fs::path& r) { ReplaceText(r / "sheets/KestrelGDL/Cost.csv", "\n2,104,", "\n2,-5,"); },
     "sheet KestrelGDL/Cost, row 3, column B (Cost): '-5' is not a price above 0"},
    {"EmptyPrice", [](const fs::path& r) { ReplaceText(r / "sheets/KestrelGDL/Cost.csv", "\n2,104,", "\n2,,"); },
     "sheet KestrelGDL/Cost, row 3, column B (Cost): empty; expected a price above 0"},
    {"RangeEndingBelowItsStart",
     [](const fs::path& r) { ReplaceText(r / "sheets/KestrelGDL/Earn.csv", "\n1,43,56,", "\n1,43,3,"); },
     "sheet KestrelGDL/Earn, row 2, column C (LoseMax): '3' is below LoseMin 43"},
    {"LevelBeyondAnyCount",
     [](const fs::path& r) {
         // The row is added at the end, so the existing levels keep their rows and the
         // out-of-range level number is the new fault.
         EditLines(r / "sheets/KestrelGDL/Reward.csv", [](auto& l) { l.push_back("99999999,2"); });
     },
     "column A (Lv): '99999999' is not a level number from 1 to 10000"},
    {"BossOffTheField",
     [](const fs::path& r) { ReplaceText(r / "sheets/BossGDL/Boss.csv", ",1,3,0,0,0,0,0\n", ",1,16,0,0,0,0,0\n"); },
     "sheet BossGDL/Boss, row 2, column G (Pos1): '16' is not a slot from 1 to 15"},
    {"OfflineRateNotWhole",
     [](const fs::path& r) {
         // The whole row is rewritten by its level, so this edit does not depend on the rate the
         // sheet holds at present.
         EditLines(r / "sheets/KestrelGDL/Offline.csv", [](auto& lines) {
             for (auto& line : lines)
                 if (line.starts_with("2,")) line = "2,7.5";
         });
     },
     "sheet KestrelGDL/Offline, row 3, column B (GemPerMinute): '7.5' is not a whole number, 0 or more"},
    {"RepeatedLevel",
     [](const fs::path& r) { EditLines(r / "sheets/KestrelGDL/Reward.csv", [](auto& l) { l.push_back("1,9"); }); },
     "KestrelGDL \"Reward\": more than one row for level 1"},
    {"TooManyBosses", [](const fs::path& r) { ReplaceText(r / "sheets/BossGDL/Boss.csv", "\n10,1,", "\n10,3,"); },
     "sheet BossGDL/Boss, row 2, column B (C): '3' is not a number of bosses from 0 to 2"},
    {"WrongRowType",
     [](const fs::path& r) { ReplaceText(r / "sheets/KestrelGDL/asset.json", "\"CostDOB\"", "\"CostRow\""); },
     "sheet \"Cost\" names row type 'CostRow'"},
    {"MissingAsset", [](const fs::path& r) { fs::remove(r / "BossGDL.json"); }, "BossGDL: the asset is missing", false},
    {"AssetThatIsNotJson", [](const fs::path& r) { WriteFile(r / "LevelGDL.json", "{ nope"); },
     "LevelGDL: the asset is missing or unreadable", false},
    {"AssetOlderThanItsSheets",
     [](const fs::path& r) { ReplaceText(r / "sheets/KestrelGDL/Cost.csv", "\n1,100,", "\n1,90,"); },
     "KestrelGDL.json is out of date with content/sheets/KestrelGDL/", false},
    {"NoUnits", [](const fs::path& r) { fs::remove_all(r / "Units"); }, "Units/: the folder is missing", false},
    {"NoMaps", [](const fs::path& r) { fs::remove_all(r / "Map"); }, "Map/: the folder is missing", false},
    {"OneUnitMissing", [](const fs::path& r) { fs::remove(r / "Units/Ranger 7.json"); }, "Units/Ranger 7.json", false},
    {"GameConfigOfTheWrongShape", [](const fs::path& r) { WriteFile(r / "GameConfig.json", "[1, 2]"); },
     "GameConfig.json: [GameConfig] The configuration is not a JSON object", false},
    {"GameConfigValueOfTheWrongKind",
     [](const fs::path& r) { ReplaceText(r / "GameConfig.json", "\"enableBoss\": true", "\"enableBoss\": \"yes\""); },
     "GameConfig.json: [GameConfig] 'enableBoss' has a value of the wrong kind", false},
    {"GameConfigCountBeyondReason",
     [](const fs::path& r) {
         // The value is still a whole number, so it passes as the right kind and has to be refused
         // for its size.
         ReplaceText(r / "GameConfig.json", "\"levelsPerSection\": 10", "\"levelsPerSection\": 100000000");
     },
     "GameConfig.json: [GameConfig] 'levelsPerSection' refused", false},
};

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Faults, BrokenContent, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TableContent, BuildCheckFindsAnAssetOutOfDateWithItsSheets) {
    const fs::path root = CopyContent();
    const std::string content = "--content";
    EXPECT_EQ(RunDataCommand({content, root.string(), "build", "--check"}), 0);

    ReplaceText(root / "sheets/KestrelGDL/Cost.csv", "\n1,100,", "\n1,90,");
    // The price in the sheet now differs from the one in the built asset, and the check reports
    // that through its status without repairing it.
    EXPECT_EQ(RunDataCommand({content, root.string(), "build", "--check"}), 1);
    EXPECT_EQ(ReadFile(root / "KestrelGDL.json"), ReadFile(SourceContent() / "KestrelGDL.json"));  // only checked

    // Without --check the same command writes the asset, after which the check is content again.
    EXPECT_EQ(RunDataCommand({content, root.string(), "build"}), 0);
    EXPECT_EQ(RunDataCommand({content, root.string(), "build", "--check"}), 0);
    Puzzle::Data::GemManager gems(Puzzle::Data::TableAssetLoader::Load("KestrelGDL", ""));
    // Reading the price through the game's own loader shows that the edited cell went all the way
    // from the sheet to the loaded table.
    EXPECT_EQ(gems.CostDataByLevel(1)->Cost, 90);
}

TEST_F(TableContent, BuildRefusesSheetsThatCannotBecomeAnAsset) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> breakIt;
    };
    // In contrast to the kBroken cases that rebuild, where an asset can still be written, the
    // fault here lies in the files themselves: a sheet and its manifest that disagree, or CSV that
    // does not fit its header.
    const Case cases[] = {
        {"a sheet file nobody describes",
         [](const fs::path& r) { WriteFile(r / "sheets/LevelGDL/Extra.csv", "Lv\n1\n"); }},
        {"a described sheet without a file", [](const fs::path& r) { fs::remove(r / "sheets/BossGDL/Earn.csv"); }},
        {"a row longer than the header",
         [](const fs::path& r) {
             // The new row has one cell more than the header has columns, so its last value
             // belongs to no field.
             EditLines(r / "sheets/KestrelGDL/Reward.csv", [](auto& l) { l.push_back("101,2,9"); });
         }},
        {"an unclosed quote",
         [](const fs::path& r) { ReplaceText(r / "sheets/KestrelGDL/Reward.csv", "\n1,2", "\n1,\"2"); }},
        {"rows in the manifest",
         [](const fs::path& r) {
             ReplaceText(r / "sheets/LevelGDL/asset.json", "\"_sheets\"", "\"_cachedJsonData\": {}, \"_sheets\"");
         }},
    };
    for (const Case& c : cases) {
        // A new folder for each turn keeps the faults from adding up; it belongs to this turn and
        // goes out of scope with it.
        TempDir dir;
        const fs::path root = dir / "content";
        fs::copy(SourceContent(), root, fs::copy_options::recursive);
        c.breakIt(root);
        // Two assets are compared because a fault in one must hold back the others too: the case
        // that removes a BossGDL sheet must leave these two as they were.
        const std::string before = ReadFile(root / "KestrelGDL.json") + ReadFile(root / "LevelGDL.json");
        EXPECT_EQ(RunDataCommand({"--content", root.string(), "build"}), 1) << c.name;
        EXPECT_EQ(ReadFile(root / "KestrelGDL.json") + ReadFile(root / "LevelGDL.json"), before) << c.name;
    }
}

TEST_F(TableContent, UsageErrorsAreReportedAsSuch) {
    EXPECT_EQ(RunDataCommand({}), 2);
    EXPECT_EQ(RunDataCommand({"frobnicate"}), 2);
    EXPECT_EQ(RunDataCommand({"pull"}), 2);
    // Something that is not shaped like an asset name is a usage fault, status 2. A plain name
    // that matches no asset gets status 1, as the last pull test shows.
    EXPECT_EQ(RunDataCommand({"pull", "../../etc/passwd"}), 2);
    // The option comes last and lacks its folder.
    EXPECT_EQ(RunDataCommand({"check", "--content"}), 2);
}

// --- pull ------------------------------------------------------------------------

constexpr const char* kPulledEconomy = R"({
  "Cost!A1:Z1000": [{"Lv": "1", "Cost": "55", "IncPerUnit": "5"}, {"Lv": 2, "Cost": 60, "IncPerUnit": 6, "Note": "new"}],
  "Earn!A1:Z1000": [{"Lv": "1", "LoseMin": "1", "LoseMax": "2", "WinMin": "3", "WinMax": "4"}],
  "Offline!A1:Z1000": [{"Lv": "1", "GemPerMinute": "9"}],
  "Reward!A1:Z1000": [{"Lv": "1", "Multiply": "2"}]
})";

class DataPull : public TableContent {
protected:
    void SetUp() override {
        using R = LocalServer::Response;
        // A complete answer with all four sheets. It mixes numbers given as text and as numbers,
        // and its second Cost row has a field the first one lacks.
        server.Get("/exec/getSheets", [](const LocalServer::Request&) {
            return R{200, kPulledEconomy, "application/json"};
        });
        server.Get("/down/getSheets", [](const LocalServer::Request&) { return R{503, "try later"}; });
        // A successful status and valid JSON, but one sheet out of the four that were asked for,
        // so the status alone cannot tell that the fetch fell short.
        server.Get("/short/getSheets", [](const LocalServer::Request&) {
            return R{200, R"({"Cost": [{"Lv": "1", "Cost": "1"}]})", "application/json"};
        });
        // The server has to be running before PointAt asks for its address.
        ASSERT_NE(server.Start(), 0);
        root = CopyContent();
    }

    void PointAt(const std::string& path, const std::string& spreadsheet = "sheet-7") {
        // The address goes into the manifest beside the sheets, not into the built asset. Each
        // call replaces the text the copy came with, so a second call on the same copy finds
        // nothing to replace and fails; a test with two addresses needs two copies.
        ReplaceText(Sheets(root, "KestrelGDL") / "asset.json", "\"_serverURL\": \"\"",
                    "\"_serverURL\": \"" + server.url(path) + "\"");
        ReplaceText(Sheets(root, "KestrelGDL") / "asset.json", "\"_spreadsheetId\": \"\"",
                    "\"_spreadsheetId\": \"" + spreadsheet + "\"");
    }

    // Holds the asset together with two of its sheets, so a pull that stopped halfway, with new
    // sheets but an old asset, shows up as a change.
    std::string Snapshot() {
        std::string all;
        for (const char* f : {"KestrelGDL.json", "sheets/KestrelGDL/Cost.csv", "sheets/KestrelGDL/Earn.csv"})
            all += ReadFile(root / f);
        return all;
    }

    LocalServer server;
    fs::path root;
};

TEST_F(DataPull, RefreshesTheSheetsAndTheAssetFromTheService) {
    PointAt("/exec");
    ASSERT_EQ(RunDataCommand({"--content", root.string(), "pull", "KestrelGDL"}), 0);

    // All four sheets are fetched in one request.
    ASSERT_EQ(server.requests().size(), 1u);
    // In the escaped query %3A is a colon and %2C a comma, so it asks for
    // Cost:Rows,Earn:Rows,Offline:Rows,Reward:Rows.
    EXPECT_EQ(
        server.requests()[0].target,
        "/exec/getSheets?spreadsheetId=sheet-7&requestData=Cost%3ARows%2CEarn%3ARows%2COffline%3ARows%2CReward%3ARows");
    // Text and numbers come out alike, and a column found in one row alone still gets its place in
    // the header, with an empty cell where it is missing: row 1 ends in a bare comma. The range
    // after the sheet's name does not reach the file name.
    EXPECT_EQ(ReadFile(Sheets(root, "KestrelGDL") / "Cost.csv"), "Lv,Cost,IncPerUnit,Note\n1,55,5,\n2,60,6,new\n");
    EXPECT_EQ(ReadFile(Sheets(root, "KestrelGDL") / "Reward.csv"), "Lv,Multiply\n1,2\n");
    EXPECT_TRUE(TableAssetSource::BuildAll(root, false).stale.empty());  // the asset was rebuilt from them

    Puzzle::Data::GemManager gems(Puzzle::Data::TableAssetLoader::Load("KestrelGDL", ""));
    EXPECT_EQ(gems.CostDataByLevel(2)->Cost, 60);
    // The two pulled rows replace the old table; had they been merged into it, the earlier levels
    // would still be counted.
    EXPECT_EQ(gems.CostDB().size(), 2u);
    // The other assets are untouched, and the check now sees the economy fall short.
    EXPECT_EQ(ReadFile(root / "LevelGDL.json"), ReadFile(SourceContent() / "LevelGDL.json"));
    // The pull accepts a table of two levels, so a pull that succeeds does not mean the content is
    // complete; that is for the check to say.
    EXPECT_NE(RunDataCommand({"check"}), 0);
}

TEST_F(DataPull, WithoutAServiceAddressNothingIsFetched) {
    const std::string before = Snapshot();
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunDataCommand({"--content", root.string(), "pull", "KestrelGDL"}), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("KestrelGDL has no spreadsheet service address; set \"_serverURL\""), std::string::npos) << err;
    // The missing address is noticed before any request goes out, so the running server has seen
    // nothing.
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(DataPull, AFailedOrIncompleteFetchChangesNothing) {
    for (const char* path : {"/down", "/short"}) {
        TempDir dir;
        // The fixture's root is pointed at a new copy on each turn, because PointAt and Snapshot
        // both work on that member.
        root = dir / "content";
        fs::copy(SourceContent(), root, fs::copy_options::recursive);
        PointAt(path);
        // Taken after PointAt, whose edit to the manifest is part of the preparation and not of
        // what the pull may have changed.
        const std::string before = Snapshot();
        EXPECT_EQ(RunDataCommand({"--content", root.string(), "pull", "KestrelGDL"}), 1) << path;
        EXPECT_EQ(Snapshot(), before) << path;
    }
    EXPECT_EQ(RunDataCommand({"--content", root.string(), "pull", "NoSuchAsset"}), 1);
}

}  // namespace
}  // namespace kestrel::test
