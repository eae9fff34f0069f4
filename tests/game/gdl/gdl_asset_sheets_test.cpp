// Deserialising sheet-data text into rows, and reading them back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/data/gdl/gdl_asset.h"
#include "game/data/gdl/gdl_converter_aot.h"
#include "game/data/gdl/gdl_serializer_default_lit.h"
#include "tests/game/gdl/test_rows.h"

using namespace Lib::Gridlo;
using engine::LogCapture;
using engine::LogLevel;
using gdltest::AllTypesRow;
using gdltest::NamedRow;
using gdltest::NumberedRow;
using gdltest::PriceRow;
using gdltest::Side;

namespace {

// Builds an asset in memory, without a content file. It does not call Init, so a test can open its
// LogCapture first and see what deserialising logs.
GDLAsset MakeAsset(std::vector<GDLSheetDesc> sheets, std::string json) {
    GDLAsset asset;
    asset._sheets = std::move(sheets);
    asset._cachedJsonData = std::move(json);
    return asset;
}

// The usual asset of these tests: one descriptor that reads the sheet "Cost" as PriceRow.
GDLAsset PriceAsset(std::string json) { return MakeAsset({{"Cost", "PriceRow"}}, std::move(json)); }

TEST(GDLAssetSheets, NumbersAndNumericTextReadTheSame) {
    // The two rows hold the same values with the quotes swapped: Lv is text in the first and a
    // number in the second, the other two cells the reverse. They must come out equal.
    GDLAsset asset =
        PriceAsset(R"({"Cost":[{"Lv":"3","Cost":120,"IncPerUnit":5},{"Lv":3,"Cost":"120","IncPerUnit":"5"}]})");
    ASSERT_TRUE(asset.Init());
    const auto rows = asset.GetSheet<PriceRow>("Cost");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], rows[1]);
    EXPECT_EQ(rows[0], (PriceRow{3, 120, 5}));
}

TEST(GDLAssetSheets, EmptyOrUnreadableCellsGiveZero) {
    // Three ways to get zero: text that is no number ("abc"), an empty cell, and null. The second
    // row also leaves IncPerUnit out, which keeps the field's initial zero.
    GDLAsset asset = PriceAsset(R"({"Cost":[{"Lv":1,"Cost":"abc","IncPerUnit":""},{"Lv":2.0,"Cost":null}]})");
    ASSERT_TRUE(asset.Init());
    const auto rows = asset.GetSheet<PriceRow>("Cost");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (PriceRow{1, 0, 0}));
    // 2.0 is read in its JSON text form, which is not an integer.
    EXPECT_EQ(rows[1], (PriceRow{0, 0, 0}));
}

TEST(GDLAssetSheets, SheetNamesMatchExactly) {
    // The descriptor asks for "Cost" while the text holds "cost". Init still succeeds, since a
    // described sheet that is absent is reported at look-up and not while deserialising.
    GDLAsset asset = PriceAsset(R"({"cost":[{"Lv":1}]})");
    ASSERT_TRUE(asset.Init());
    LogCapture log;
    EXPECT_TRUE(asset.GetSheet<PriceRow>("Cost").empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[GDLAsset] GetSheet : Cannot to find 'Cost' in cached data ..."));
    // "cost" has no descriptor, so it was never read either.
    EXPECT_TRUE(asset.GetSheet<PriceRow>("cost").empty());
}

TEST(GDLAssetSheets, RowsKeepArrayOrderAndPositionKeys) {
    // Lv runs 3, 1, 2 so that sorting by value would be noticed. Without an id column the key is
    // the array position, so key 0 is the row with Lv 3.
    GDLAsset asset = PriceAsset(R"({"Cost":[{"Lv":3},{"Lv":1},{"Lv":2}]})");
    ASSERT_TRUE(asset.Init());
    const auto rows = asset.GetSheet<PriceRow>("Cost");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Lv, 3);
    EXPECT_EQ(rows[1].Lv, 1);
    EXPECT_EQ(rows[2].Lv, 2);
    EXPECT_EQ(asset.GetFromSheet<PriceRow>(0, "Cost")->Lv, 3);
    // Keys are stored as text, so the integer 0 and the text "0" reach the same row.
    EXPECT_EQ(asset.GetFromSheet<PriceRow>("0", "Cost")->Lv, 3);
    EXPECT_EQ(asset.GetFromSheet<PriceRow>("2", "Cost")->Lv, 2);
    EXPECT_FALSE(asset.GetFromSheet<PriceRow>(3, "Cost"));
    // A negative key is simply a key that no row has; it is not counted from the end.
    EXPECT_FALSE(asset.GetFromSheet<PriceRow>(-1, "Cost"));
    EXPECT_EQ(asset.CachedData()->at("Cost").Keys(), (std::vector<std::string>{"0", "1", "2"}));
}

TEST(GDLAssetSheets, EveryColumnKindIsFilled) {
    // The numbers sit at or near the edges of their types: 65535 is the largest U16, 4000000000
    // does not fit a signed 32-bit integer, and the U64 value is UINT64_MAX. It is quoted so that
    // it goes through as text. "Extra" has no matching field and is passed over.
    GDLAsset asset = MakeAsset({{"All", "AllTypesRow"}}, R"({"All":[{
        "Flag":"true","S16":-3,"U16":"65535","I32":"-40","U32":4000000000,"I64":"-9000000000",
        "U64":"18446744073709551615","F":1.5,"D":"0.25","Text":"hello, world","side":"Middle",
        "Ints":"1,,2","Words":"a,,b","Sides":"Right,Left","unnamed":"B","point":"1,2","Extra":"ignored"}]})");
    // Opened before Init because converters are looked up, and missing ones reported, while the
    // rows are being read.
    LogCapture log;
    ASSERT_TRUE(asset.Init());
    const auto row = asset.GetFromSheet<AllTypesRow>(0, "All");
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->Flag);
    EXPECT_EQ(row->S16, -3);
    EXPECT_EQ(row->U16, 65535);
    EXPECT_EQ(row->I32, -40);
    EXPECT_EQ(row->U32, 4000000000u);
    EXPECT_EQ(row->I64, -9000000000);
    EXPECT_EQ(row->U64, UINT64_MAX);
    EXPECT_FLOAT_EQ(row->F, 1.5f);
    EXPECT_DOUBLE_EQ(row->D, 0.25);
    EXPECT_EQ(row->Text, "hello, world");
    EXPECT_EQ(row->side, Side::Middle);
    // The empty part between the two commas is kept and converted like an empty integer cell, so
    // "1,,2" gives three elements and not two.
    EXPECT_EQ(row->Ints, (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(row->Words, (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(row->Sides, (std::vector<Side>{Side::Right, Side::Left}));
    // The cell says "B", but its type has no converter, so the field stays at A. The point below
    // stays at zero for the same reason, and neither stops the rest of the row from being filled.
    EXPECT_EQ(row->unnamed, gdltest::Unnamed::A);
    EXPECT_EQ(row->point.x, 0.0f);
    EXPECT_EQ(row->Untouched, 5) << "a column without a cell keeps its default";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Failed to find converter for 'Unnamed'"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Failed to find converter for 'Point'"));
}

TEST(GDLAssetSheets, IdColumnInAnyCaseGivesTheKey) {
    // The column is spelled "ID" in one sheet and "id" in the other, and both supply keys. The
    // rows cover a usable id, an empty one and a missing one, because text and integer ids treat
    // the empty cell differently.
    GDLAsset asset = MakeAsset({{"Named", "NamedRow"}, {"Numbered", "NumberedRow"}}, R"({
        "Named":[{"ID":"sword","Value":1},{"ID":"","Value":2},{"Value":3},{"ID":"shield","Value":4}],
        "Numbered":[{"id":"7","Name":"seven"},{"id":"","Name":"zero"},{"Name":"none"}]})");
    ASSERT_TRUE(asset.Init());
    // The fallback is the row's own position in the array and not a running count of rows without
    // an id: the second and third rows get "1" and "2", although "sword" before them used no
    // number.
    EXPECT_EQ(asset.CachedData()->at("Named").Keys(), (std::vector<std::string>{"sword", "1", "2", "shield"}));
    EXPECT_EQ(asset.GetFromSheet<NamedRow>("shield", "Named")->Value, 4);
    EXPECT_EQ(asset.GetFromSheet<NamedRow>("1", "Named")->Value, 2) << "an empty text id falls back to the position";
    // An integer id converts "" to 0, whose text is the key; a row without the cell uses its position.
    EXPECT_EQ(asset.CachedData()->at("Numbered").Keys(), (std::vector<std::string>{"7", "0", "2"}));
    EXPECT_EQ(asset.GetFromSheet<NumberedRow>("7", "Numbered")->Name, "seven");
}

TEST(GDLAssetSheets, RepeatedKeyIsLoggedAndTheLaterRowDropped) {
    // The first row with a key wins. Row "a" keeps Value 1, the second "a" is left out, and
    // reading carries on with "b".
    GDLAsset asset = MakeAsset({{"Named", "NamedRow"}},
                               R"({"Named":[{"ID":"a","Value":1},{"ID":"a","Value":2},{"ID":"b","Value":3}]})");
    LogCapture log;
    ASSERT_TRUE(asset.Init());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Duplicate key 'a' in sheet 'Named'"));
    const auto rows = asset.GetSheet<NamedRow>("Named");
    // Three rows went in and two came out, so "b" moves up to index 1 in the returned list.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Value, 1);
    EXPECT_EQ(rows[1].Value, 3);
}

TEST(GDLAssetSheets, LookUpWarningsNameWhatIsMissing) {
    GDLAsset asset = PriceAsset(R"({"Cost":[{"Lv":1}]})");
    ASSERT_TRUE(asset.Init());
    LogCapture log;
    // The sheet exists and only the key is missing, so the warning names the key. In the next
    // look-up the sheet itself is missing and the warning names that instead.
    EXPECT_FALSE(asset.GetFromSheet<PriceRow>("5", "Cost"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[GDLAsset] GetFromSheet : Cannot to find '5' in 'sheet' ..."));
    EXPECT_FALSE(asset.GetFromSheet<PriceRow>("0", "Earn"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[GDLAsset] GetFromSheet : Cannot to find 'Earn' in cached data ..."));
    EXPECT_FALSE(asset.GetFromSheet<PriceRow>(0, "Earn"));
    // Drops the look-up warnings above, so the next check sees only what the request with the
    // wrong row type logs.
    log.Clear();
    EXPECT_TRUE(asset.GetSheet<NamedRow>("Cost").empty()) << "rows are not read as another type";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "are not of type 'NamedRow'"));
}

TEST(GDLAssetSheets, NothingDeserialisedReadsAsEmptyWithoutWarnings) {
    // An empty text makes Init return false and leaves no cached data. Look-ups then stay silent,
    // unlike those on an asset that has data but lacks the sheet or key.
    GDLAsset asset = PriceAsset("");
    LogCapture log;
    EXPECT_FALSE(asset.Init());
    EXPECT_FALSE(asset.HasCachedData());
    EXPECT_TRUE(asset.GetSheet<PriceRow>("Cost").empty());
    EXPECT_FALSE(asset.GetFromSheet<PriceRow>(0, "Cost"));
    EXPECT_FALSE(asset.GetFromSheet<PriceRow>("0", "Cost"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST(GDLAssetSheets, InitCreatesTheDefaultSerializerAndConverter) {
    // A sheet with no rows still counts as data: Init succeeds and HasCachedData is true, although
    // GetSheet gives an empty list.
    GDLAsset asset = PriceAsset(R"({"Cost":[]})");
    LogCapture log;
    // Null for both arguments means no parent and no serializer of the caller's own. Init then
    // makes the default serializer, which in turn makes the default converter, and each step is
    // logged.
    EXPECT_TRUE(asset.Init(nullptr, nullptr));
    EXPECT_TRUE(log.Contains(LogLevel::Info,
                             "[GDLAsset] Init : Initializing default GDL serializer 'GDLSerializerDefaultLit'"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Info, "[GDLSerializerDefaultLit] Creating default converter 'GDLConverterDefault' ..."));
    EXPECT_TRUE(asset.HasCachedData());
    EXPECT_TRUE(asset.GetSheet<PriceRow>("Cost").empty());
}

TEST(GDLAssetSheets, DeserializeDataNeedsTextAndASerializer) {
    GDLAsset asset = PriceAsset(R"({"Cost":[{"Lv":1}]})");
    LogCapture log;
    // Init has not run, so there is no serializer yet and even readable text is turned down.
    EXPECT_FALSE(asset.DeserializeData(R"({"Cost":[{"Lv":2}]})"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[GDLAsset] DeserializeData : _serialized is null"));
    ASSERT_TRUE(asset.Init());
    // An empty text is refused before the stored rows are touched; the row with Lv 1 is still
    // there afterwards.
    EXPECT_FALSE(asset.DeserializeData(""));
    EXPECT_EQ(asset.GetSheet<PriceRow>("Cost").at(0).Lv, 1) << "an empty text changes nothing";
    // A readable text replaces the rows, so position 0 now holds Lv 2.
    EXPECT_TRUE(asset.DeserializeData(R"({"Cost":[{"Lv":2}]})"));
    EXPECT_EQ(asset.GetSheet<PriceRow>("Cost").at(0).Lv, 2);
}

TEST(GDLAssetSheets, AnotherConverterCanBeGiven) {
    // The lower-case "right" tells the converters apart: GDLConverterAOT ignores case and gives
    // Side::Right, while the default one needs the exact member name and would give Side::Left.
    GDLAsset asset = MakeAsset({{"All", "AllTypesRow"}}, R"({"All":[{"side":"right"}]})");
    ASSERT_TRUE(asset.Init(nullptr, std::make_shared<GDLSerializerDefaultLit>(std::make_shared<GDLConverterAOT>())));
    EXPECT_EQ(asset.GetFromSheet<AllTypesRow>(0, "All")->side, Side::Right);
}

TEST(GDLAssetSheets, UnregisteredRowTypeSkipsItsSheet) {
    // "Ghost" comes first in the text, so the test also shows that a sheet which cannot be read
    // does not keep a later one from being read.
    GDLAsset asset =
        MakeAsset({{"Cost", "PriceRow"}, {"Ghost", "NoSuchRow"}}, R"({"Ghost":[{"Lv":1}],"Cost":[{"Lv":4}]})");
    LogCapture log;
    ASSERT_TRUE(asset.Init());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'NoSuchRow'"));
    EXPECT_EQ(asset.GetSheet<PriceRow>("Cost").at(0).Lv, 4);
    EXPECT_TRUE(asset.GetSheet<PriceRow>("Ghost").empty());
}

// One malformed text and what must be left of it. The table is split by how deep the fault lies,
// which decides whether Init fails or only part of the data is lost.
struct MalformedCase {
    const char* what;
    const char* json;
    // Expected of both Init and HasCachedData, which must agree.
    bool deserialised;
    // Rows that survive in "Cost"; 0 also stands for a sheet that was not stored at all.
    size_t costRows;
    const char* logged;  // fragment of the error or warning, or ""
};

TEST(GDLAssetSheets, MalformedTextIsLoggedNeverFatal) {
    // Text that does not parse, or whose top level is not an object, fails as a whole. A fault
    // further in costs only its own part: a bad sheet gives no rows, a bad row is skipped, and a
    // bad cell leaves its row in place. In [7,{"Lv":2}] the 7 is dropped and one row remains.
    const MalformedCase cases[] = {
        {"truncated table", R"({"Cost":[{"Lv":1},{"Lv":)", false, 0, "Invalid JSON"},
        {"not JSON", "Lv=1;Cost=2", false, 0, "Invalid JSON"},
        {"trailing comma", R"({"Cost":[{"Lv":1},]})", false, 0, "Invalid JSON"},
        {"an array of sheets", R"([{"Lv":1}])", false, 0, "not an object of sheets"},
        {"a bare number", "42", false, 0, "not an object of sheets"},
        {"sheet not an array", R"({"Cost":{"Lv":1}})", true, 0, "Sheet 'Cost' is not an array of rows"},
        {"row not an object", R"({"Cost":[7,{"Lv":2}]})", true, 1, "Row 0 of sheet 'Cost' is not an object"},
        {"nested cell", R"({"Cost":[{"Lv":[1],"Cost":3}]})", true, 1, "Cell 'Lv' of row 0 in sheet 'Cost'"},
        {"empty object", "{}", true, 0, ""},
    };
    for (const MalformedCase& c : cases) {
        SCOPED_TRACE(c.what);
        GDLAsset asset = PriceAsset(c.json);
        LogCapture log;
        EXPECT_EQ(asset.Init(), c.deserialised);
        EXPECT_EQ(asset.HasCachedData(), c.deserialised);
        // An empty fragment means the case has no message to look for.
        if (*c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        }
        // CachedData is tested before it is followed, since it may be null after a failed Init.
        // GetSheet is called only when the sheet is there.
        EXPECT_EQ(
            asset.CachedData() && asset.CachedData()->count("Cost") ? asset.GetSheet<PriceRow>("Cost").size() : 0u,
            c.costRows);
    }
}

TEST(GDLAssetSheets, MalformedReplacementKeepsEarlierRows) {
    GDLAsset asset = PriceAsset(R"({"Cost":[{"Lv":1}]})");
    ASSERT_TRUE(asset.Init());
    LogCapture log;
    // The new text breaks off in the middle of a row. Rows are replaced only once a text has been
    // read successfully, so the earlier row with Lv 1 stays.
    EXPECT_FALSE(asset.DeserializeData(R"({"Cost":[{"Lv":)"));
    EXPECT_EQ(asset.GetSheet<PriceRow>("Cost").at(0).Lv, 1);
}

// A serializer that throws must not take the caller down with it.
class ThrowingSerializer final : public IGDLSerializer {
public:
    // Throws instead of returning an empty optional, the regular way for a serializer to report
    // that it could not read the text.
    std::optional<GDLSheetMap> Deserialize(const std::vector<SheetSerializeDesc>&, std::string_view) override {
        throw std::runtime_error("broken serializer");
    }
};

TEST(GDLAssetSheets, SerializerExceptionsStayInside) {
    GDLAsset asset = PriceAsset(R"({"Cost":[]})");
    LogCapture log;
    // The JSON itself is fine, so the failure can come only from the serializer. Init catches the
    // exception, logs its message and returns false.
    EXPECT_FALSE(asset.Init(nullptr, std::make_shared<ThrowingSerializer>()));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "broken serializer"));
}

}  // namespace
