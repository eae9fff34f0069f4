// The sheet-data library from any text. The first byte picks the entry point, the rest
// is its input:
//   0: both cell converters over every column type (the cell text is the input)
//   1: a whole asset (GDLAsset::FromJson + Init over its own cached sheets)
//   2: sheet data (DeserializeData) for a fixed asset whose rows have one column of
//      every supported type, read by rows and by columns
// Nothing may crash, and whatever loads must read back through GetSheet.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/data/gdl/gdl_asset.h"
#include "game/data/gdl/gdl_converter_aot.h"
#include "game/data/gdl/gdl_converter_default.h"
#include "game/data/gdl/gdl_row_registry.h"
#include "game/data/gdl/gdl_type.h"
#include "tests/fuzz/fuzz_check.h"

using namespace Lib::Gridlo;
using kestrel::fuzz::Check;

namespace {

// The values are neither consecutive nor all positive, so a member's number differs from its place
// in the list: Large is second but holds 7.
enum class FuzzKind { Small = 0, Large = 7, Negative = -3 };

// The initialisers give every scalar a defined value before a cell is converted into it.
struct FuzzRow {
    std::string id;
    bool flag = false;
    int16_t i16 = 0;
    uint16_t u16 = 0;
    int32_t i32 = 0;
    uint32_t u32 = 0;
    int64_t i64 = 0;
    uint64_t u64 = 0;
    float f32 = 0;
    double f64 = 0;
    FuzzKind kind = FuzzKind::Small;
    std::vector<int32_t> ints;
    std::vector<std::string> texts;
    std::vector<FuzzKind> kinds;
    std::vector<double> reals;
};

// The text "FuzzRow" is also the _targetClass in SheetData and the filter in ReadAll, so a rename
// has to change all three.
void Register() {
    GDLRegisterEnum<FuzzKind>(
        {{"Small", FuzzKind::Small}, {"Large", FuzzKind::Large}, {"Negative", FuzzKind::Negative}});
    GDLRegisterRow<FuzzRow>("FuzzRow")
        .Column("id", &FuzzRow::id)
        .Column("flag", &FuzzRow::flag)
        .Column("i16", &FuzzRow::i16)
        .Column("u16", &FuzzRow::u16)
        .Column("i32", &FuzzRow::i32)
        .Column("u32", &FuzzRow::u32)
        .Column("i64", &FuzzRow::i64)
        .Column("u64", &FuzzRow::u64)
        .Column("f32", &FuzzRow::f32)
        .Column("f64", &FuzzRow::f64)
        .Column("kind", &FuzzRow::kind)
        .Column("ints", &FuzzRow::ints)
        .Column("texts", &FuzzRow::texts)
        .Column("kinds", &FuzzRow::kinds)
        .Column("reals", &FuzzRow::reals);
}

// The uint64_t list has no column in FuzzRow, so only Converters exercises it.
std::vector<const GDLType*> AllTypes() {
    return {&GDLTypeOf<bool>(),
            &GDLTypeOf<int16_t>(),
            &GDLTypeOf<uint16_t>(),
            &GDLTypeOf<int32_t>(),
            &GDLTypeOf<uint32_t>(),
            &GDLTypeOf<int64_t>(),
            &GDLTypeOf<uint64_t>(),
            &GDLTypeOf<float>(),
            &GDLTypeOf<double>(),
            &GDLTypeOf<std::string>(),
            &GDLTypeOf<FuzzKind>(),
            &GDLTypeOf<std::vector<int32_t>>(),
            &GDLTypeOf<std::vector<std::string>>(),
            &GDLTypeOf<std::vector<FuzzKind>>(),
            &GDLTypeOf<std::vector<double>>(),
            &GDLTypeOf<std::vector<uint64_t>>()};
}

// The same cell goes to each type whether it suits it or not, so "abc" is also tried as a number.
// Results are dropped: a refusal is acceptable, and the two converters are not compared.
void Converters(std::string_view cell) {
    GDLConverterDefault byDefault;
    GDLConverterAOT aot;
    for (const GDLType* type : AllTypes()) {
        (void)byDefault.Convert(cell, *type);
        (void)aot.Convert(cell, *type);
    }
}

// In WholeAsset the input itself names each sheet's class, so sheets of another class are skipped
// before the typed FuzzRow reads.
void ReadAll(const GDLAsset& asset) {
    for (const GDLSheetDesc& desc : asset._sheets) {
        if (desc.TargetClass() != "FuzzRow") continue;
        const auto rows = asset.GetSheet<FuzzRow>(desc.SheetName());
        // front() on an empty sheet would be undefined behaviour, hence the guard.
        if (!rows.empty()) (void)asset.GetFromSheet<FuzzRow>(rows.front().id, desc.SheetName());
        (void)asset.GetFromSheet<FuzzRow>(static_cast<int>(rows.size()), desc.SheetName());
    }
}

void WholeAsset(std::string_view text) {
    // The false argument turns exceptions off: malformed text yields a discarded value instead of
    // a throw that would count as a crash.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) return;
    auto asset = GDLAsset::FromJson(json);
    if (!asset) return;
    // Rows are read only after a successful Init, but the asset is written out either way.
    if (asset->Init()) ReadAll(*asset);
    (void)asset->ToJson();
}

void SheetData(std::string_view text) {
    // Built once and never changed; each input gets its own asset from it, so nothing loaded by
    // one input reaches the next.
    static const nlohmann::json shape = {
        {"_serverURL", ""},
        {"_spreadsheetId", ""},
        {"_sheets",
         {{{"_sheetName", "Rows"}, {"_targetClass", "FuzzRow"}, {"_majorDimension", "Rows"}},
          {{"_sheetName", "Columns"}, {"_targetClass", "FuzzRow"}, {"_majorDimension", "Columns"}},
          {{"_sheetName", "Unknown"}, {"_targetClass", "NoSuchRow"}, {"_majorDimension", 0}}}},
        {"_cachedJsonData", ""}};
    auto asset = GDLAsset::FromJson(shape);
    Check(asset.has_value(), "the fixed asset does not load");
    // The result is not checked, as DeserializeData is tried whatever Init returns.
    asset->Init();
    if (asset->DeserializeData(text)) {
        Check(asset->HasCachedData(), "sheet data accepted but nothing cached");
        ReadAll(*asset);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kestrel::fuzz::QuietLog();
    Register();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An empty input has no selector byte, and size - 1 would wrap to a huge length.
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    // A selector byte of 7 gives 7 % 3 = 1, the whole asset; 5 gives 2, the sheet data.
    switch (data[0] % 3) {
        case 0: Converters(text); break;
        case 1: WholeAsset(text); break;
        default: SheetData(text); break;
    }
    return 0;
}
