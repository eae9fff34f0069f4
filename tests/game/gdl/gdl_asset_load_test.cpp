// Loading sheet-data assets from the content folder, and writing them back.
#include <gtest/gtest.h>

#include "engine/content/resources.h"
#include "engine/core/log.h"
#include "game/data/gdl/gdl_asset.h"
#include "tests/game/gdl/test_rows.h"
#include "tests/support/temp_dir.h"

using namespace Lib::Gridlo;
using engine::LogCapture;
using engine::LogLevel;
using gdltest::PriceRow;

namespace {

// Every test here gets its own temporary directory as the content root, so a
// GDLAsset::Load("PriceGDL") finds just the files that test wrote. The root is static state of
// engine::Resources, which is why it has to be put back after each test.
class GDLAssetLoad : public ::testing::Test {
protected:
    void SetUp() override {
        // The old root must be read before SetRoot replaces it, or TearDown would have nothing to
        // restore and later tests would look for content in a deleted directory.
        oldRoot = engine::Resources::Root();
        engine::Resources::SetRoot(dir.path());
    }
    void TearDown() override { engine::Resources::SetRoot(oldRoot); }

    kestrel::test::TempDir dir;
    std::filesystem::path oldRoot;
};

TEST_F(GDLAssetLoad, ReadsTheStoredFields) {
    // The dimension is given once as the number 0 and once as the name "Columns"; both spellings
    // must load, 0 as Rows.
    kestrel::test::WriteFile(dir / "PriceGDL.json", R"({
        "_serverURL": "https://sheets.example/exec",
        "_spreadsheetId": "abc123",
        "_sheets": [
            {"_sheetName": "Cost", "_targetClass": "PriceRow", "_majorDimension": 0},
            {"_sheetName": "Earn", "_targetClass": "PriceRow", "_majorDimension": "Columns"}
        ],
        "_cachedJsonData": "{\"Cost\":[{\"Lv\":1,\"Cost\":10},{\"Lv\":2,\"Cost\":20}]}"
    })");
    auto asset = GDLAsset::Load("PriceGDL");
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->_serverURL, "https://sheets.example/exec");
    EXPECT_EQ(asset->_spreadsheetId, "abc123");
    ASSERT_EQ(asset->_sheets.size(), 2u);
    EXPECT_EQ(asset->_sheets[0].SheetName(), "Cost");
    EXPECT_EQ(asset->_sheets[0].TargetClass(), "PriceRow");
    EXPECT_EQ(asset->_sheets[0].MajorDimension(), Dimension::Rows);
    EXPECT_EQ(asset->_sheets[1].MajorDimension(), Dimension::Columns);
    ASSERT_TRUE(asset->Init());
    // Rows are keyed from 0, so at(1) is the second array element, the one with Lv 2 and Cost 20.
    EXPECT_EQ(asset->GetSheet<PriceRow>("Cost").at(1).Cost, 20);

    // Written back and read again, it is the same asset.
    auto again = GDLAsset::FromJson(asset->ToJson());
    ASSERT_TRUE(again);
    // The two assets are compared through their JSON, so a field that was dropped while writing or
    // reading shows up as a difference.
    EXPECT_EQ(again->ToJson(), asset->ToJson());
}

// The cached data may stand in the file as a JSON object instead of a quoted string. Fields left
// out, such as _serverURL, load as empty.
TEST_F(GDLAssetLoad, CachedDataMayBeWrittenAsJson) {
    kestrel::test::WriteFile(dir / "Inline.json", R"({
        "_sheets": [{"_sheetName": "Cost", "_targetClass": "PriceRow"}],
        "_cachedJsonData": {"Cost": [{"Lv": 4}]}
    })");
    auto asset = GDLAsset::Load("Inline");
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->_serverURL, "");
    ASSERT_TRUE(asset->Init());
    EXPECT_EQ(asset->GetSheet<PriceRow>("Cost").at(0).Lv, 4);
}

TEST_F(GDLAssetLoad, BadAssetsAreLoggedAndGiveNothing) {
    // Each text has one fault: the first cannot be parsed, the others are valid JSON of the wrong
    // shape or kind. One bad field is enough to lose the whole asset.
    const std::pair<const char*, const char*> files[] = {
        {"Broken", R"({"_sheets": [)"},
        {"NotObject", R"([1,2])"},
        {"SheetsNotList", R"({"_sheets": {"_sheetName": "Cost"}})"},
        {"BadDimension", R"({"_sheets": [{"_sheetName": "Cost", "_targetClass": "PriceRow", "_majorDimension": 7}]})"},
        {"NumberURL", R"({"_serverURL": 5})"},
        {"NumberData", R"({"_cachedJsonData": 5})"},
    };
    for (const auto& [name, text] : files) {
        SCOPED_TRACE(name);
        kestrel::test::WriteFile(dir / (std::string(name) + ".json"), text);
        // The capture lives inside the loop so that the count covers this one load and not errors
        // of the files before it.
        LogCapture log;
        EXPECT_FALSE(GDLAsset::Load(name));
        EXPECT_GE(log.Count(LogLevel::Error), 1);
    }
    LogCapture log;
    EXPECT_FALSE(GDLAsset::Load("Missing"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[GDLAsset] Load : Cannot load 'Missing'"));
    EXPECT_FALSE(GDLAsset::Load("../outside"));
}

TEST_F(GDLAssetLoad, MovedAssetKeepsItsRows) {
    GDLAsset first;
    first._sheets = {{"Cost", "PriceRow"}};
    first._cachedJsonData = R"({"Cost":[{"Lv":9}]})";
    ASSERT_TRUE(first.Init());
    GDLAsset second = std::move(first);
    EXPECT_EQ(second.GetSheet<PriceRow>("Cost").at(0).Lv, 9);
    // The move hands the rows over instead of copying them, so the source ends up with no cached
    // data.
    EXPECT_FALSE(first.HasCachedData());  // NOLINT(bugprone-use-after-move): the moved-from asset is the point
}

}  // namespace
