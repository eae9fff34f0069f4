/*
 * Finds mistakes in table rows and words them for the designer who must correct the cell.
 * RunSheets reads an asset's manifest, parses the CSV file of a listed sheet and hands the rows to
 * CheckTable, which first tests cells against their column types and then, for rows that passed,
 * applies the rules of the row type through RowRules. Faults are gathered as text and checking
 * goes on, so one bad row does not hide those in the next. A sheet that cannot be parsed is passed
 * over, as the build reports it.
 */
#include "game/data/tables/sheet_check.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "game/common/const.h"
#include "game/data/gdl/gdl_row_registry.h"
#include "game/data/gdl/gdl_text_parse.h"
#include "game/data/tables/gem_manager.h"
#include "game/data/tables/level_dob.h"
#include "game/data/tables/sheet_csv.h"
#include "game/data/tables/table_asset_source.h"
#include "game/data/tables/table_rows.h"

namespace Puzzle::Data {
namespace {

using Faults = std::vector<std::string>;
namespace fs = std::filesystem;

constexpr int kMaxBosses = 2;
constexpr int kSlots = 15;

// Reads the whole text as a decimal number or gives none, so "12a" fails. The wide type lets a
// value past the 32-bit limit still be read and then rejected by its range.
std::optional<long long> Whole(std::string_view text) {
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Where a cell is, as its designer finds it.
std::string Place(const SheetCheck::Table& t, size_t row, size_t column) {
    // The numbers list holds the position to show, which can differ from the row index because
    // blank lines are left out of the rows.
    if (t.fromSheet)
        return fmt::format("sheet {}/{}, row {}, column {} ({})", t.asset, t.sheet, t.numbers[row],
                           SheetCheck::ColumnLetters(column), t.headers[column]);
    return fmt::format("{}.json sheet {}, entry {}, \"{}\"", t.asset, t.sheet, t.numbers[row], t.headers[column]);
}

// Applies rules to one row by column name. It keeps references to the table and the fault list, so
// both must outlive it; a name missing from the headers makes its rule do nothing.
class RowRules {
public:
    RowRules(const SheetCheck::Table& table, size_t row, Faults& faults) : t_(table), row_(row), faults_(faults) {}

    std::optional<size_t> Column(std::string_view name) const {
        for (size_t c = 0; c < t_.headers.size(); ++c)
            if (t_.headers[c] == name) return c;
        return std::nullopt;
    }
    // A row may have fewer cells than there are headers; the missing ones read as empty.
    std::string Text(size_t column) const { return column < t_.rows[row_].size() ? t_.rows[row_][column] : ""; }
    void Fault(size_t column, const std::string& what) { faults_.push_back(Place(t_, row_, column) + ": " + what); }

    // A whole number from `min` to `max`; `need` says what the column holds.
    void Range(std::string_view name, long long min, long long max, const std::string& need) {
        const auto column = Column(name);
        if (!column) return;
        const std::string text = Text(*column);
        const auto value = Whole(text);
        // An empty cell passes the type check, so a required value is caught here, with its own
        // wording.
        if (text.empty()) Fault(*column, "empty; expected " + need);
        else if (!value || *value < min || *value > max) Fault(*column, "'" + text + "' is not " + need);
    }
    // The value of a whole-number cell (0 when empty, as the game reads it).
    long long Value(std::string_view name) const {
        const auto column = Column(name);
        return column ? Whole(Text(*column)).value_or(0) : 0;
    }
    void Ordered(std::string_view low, std::string_view high) {
        const auto column = Column(high);
        // Equal bounds pass. With LoseMin 10 and LoseMax 5 the fault is placed on LoseMax; an
        // empty cell counts as 0 in the comparison.
        if (!column || !Column(low) || Value(low) <= Value(high)) return;
        Fault(*column,
              fmt::format("'{}' is below {} {}; a range ends at or above its start", Text(*column), low, Value(low)));
    }

private:
    const SheetCheck::Table& t_;
    size_t row_;
    Faults& faults_;
};

const std::string kLevelNumber = fmt::format("a level number from 1 to {}", SheetCheck::kMaxLevel);
const std::string kCount = "a whole number, 0 or more";

void CheckRow(const SheetCheck::Table& t, size_t row, Faults& faults) {
    RowRules r(t, row, faults);
    // The level rule applies whatever the row type; a type with no branch below gets just this
    // one.
    r.Range("Lv", 1, SheetCheck::kMaxLevel, kLevelNumber);
    if (t.rowType == "CostDOB") {
        r.Range("Cost", 1, INT32_MAX, "a price above 0");
        r.Range("IncPerUnit", 0, INT32_MAX, kCount);
    } else if (t.rowType == "EarnDOB") {
        for (const char* name : {"LoseMin", "LoseMax", "WinMin", "WinMax"}) r.Range(name, 0, INT32_MAX, kCount);
        r.Ordered("LoseMin", "LoseMax");
        r.Ordered("WinMin", "WinMax");
    } else if (t.rowType == "OfflineDOB") {
        if (const auto column = r.Column("GemPerMinute")) {
            const std::string text = r.Text(*column);
            // The rate is a text column, so the type check accepts anything; using the game's own
            // parser keeps this rule in step with what GetOfflineGem can read.
            const auto rate = GemManager::ParseGemPerMinute(text);
            if (!text.empty() && (!rate || *rate < 0)) r.Fault(*column, "'" + text + "' is not " + kCount);
        }
    } else if (t.rowType == "RewardDOB") {
        r.Range("Multiply", 1, 1000, "a multiplier from 1 to 1000");
    } else if (t.rowType == "LevelDOB") {
        for (int slot = 0; slot < kSlots; ++slot) {
            // Slots run row by row: slot 7 gives 7 / 5 + 1 = 2 and 7 % 5 + 1 = 3, so R2_3.
            const auto column = r.Column(fmt::format("R{}_{}", slot / 5 + 1, slot % 5 + 1));
            if (!column) continue;
            const std::string text = r.Text(*column);
            if (!text.empty() && !LevelDOB::ParseSlot(text))
                r.Fault(*column, fmt::format("'{0}' is not a unit: M0 to M{1}, R0 to R{1} or empty", text,
                                             CONST::MAX_UNIT_LEVEL - 1));
        }
    } else if (t.rowType == "BossDOB") {
        r.Range("C", 0, kMaxBosses, fmt::format("a number of bosses from 0 to {}", kMaxBosses));
        // A count out of range has just been reported; clamping it keeps the loop to the bosses a
        // row can describe, so 5 checks bosses 1 and 2 and a negative count checks none.
        const long long bosses = std::clamp<long long>(r.Value("C"), 0, kMaxBosses);
        for (long long k = 1; k <= bosses; ++k) {
            r.Range(fmt::format("Id{}", k), 1, INT32_MAX, "a boss id, 1 or more");
            r.Range(fmt::format("Hp{}", k), 1, INT32_MAX, "a health above 0");
            r.Range(fmt::format("Dmg{}", k), 0, INT32_MAX, kCount);
            r.Range(fmt::format("AtkRate{}", k), 1, 100, "attacks per second from 1 to 100");
            r.Range(fmt::format("Pos{}", k), 1, kSlots, fmt::format("a slot from 1 to {}", kSlots));
        }
    }
}

std::string ReadText(const fs::path& file) {
    // Binary mode hands line breaks to the parser unchanged. A file that cannot be opened gives
    // empty text, which parses to no lines, so RunSheets skips it.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::string SheetCheck::ColumnLetters(size_t index) {
    std::string letters;
    // The letters have no zero digit, hence the n - 1 in both places. Index 27 starts at n = 28:
    // 27 % 26 = 1 gives B, then n = 27 / 26 = 1 puts A in front, so AB.
    for (size_t n = index + 1; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    return letters;
}

std::string SheetCheck::CellProblem(std::string_view text, const Lib::Gridlo::GDLType& type) {
    namespace detail = Lib::Gridlo::detail;
    using Kind = Lib::Gridlo::GDLTypeKind;
    if (text.empty()) return {};
    switch (type.kind) {
        case Kind::String: return {};
        case Kind::Bool: return detail::ParseBool(text) ? std::string() : "not True or False";
        case Kind::Single:
        case Kind::Double: return detail::ParseFloating(text, type.kind) ? std::string() : "not a number";
        case Kind::Enum: {
            if (detail::ParseEnum(text, type, false)) return {};
            std::string names;
            for (const auto& member : type.members) names += (names.empty() ? "" : ", ") + member.name;
            return "not one of " + names;
        }
        case Kind::List:
            // Items are checked one at a time by recursion on the element type, so "1,x" in a list
            // of whole numbers names 'x'. An empty item passes, as an empty cell does. The loop
            // leaves by returning, so control does not fall into the next case.
            for (size_t start = 0;;) {
                const size_t comma = text.find(',', start);
                const auto item = text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
                if (const std::string problem = CellProblem(item, *type.element); !problem.empty())
                    return "not a list: '" + std::string(item) + "' is " + problem;
                if (comma == std::string_view::npos) return {};
                start = comma + 1;
            }
        case Kind::Unsupported: return "of a type no sheet can hold";
        default:
            if (detail::IsIntegerKind(type.kind) && detail::ParseInteger(text, type.kind)) return {};
            return "not a whole number";
    }
}

Faults SheetCheck::CheckTable(const Table& t) {
    Faults faults;
    TableRows::Register();
    const auto* rowType = Lib::Gridlo::GDLRowRegistry::Instance().Find(t.rowType);
    if (!rowType) return faults;  // the asset check names the descriptor's fault
    // Runs parallel to the headers: an unknown header stores null, which keeps positions matched
    // to cells and lets the row loop skip that column after its single fault here.
    std::vector<const Lib::Gridlo::GDLColumn*> columns;
    for (size_t c = 0; c < t.headers.size(); ++c) {
        const Lib::Gridlo::GDLColumn* column = nullptr;
        for (const auto& known : rowType->Columns())
            if (known.name == t.headers[c]) column = &known;
        columns.push_back(column);
        if (!column) {
            const std::string where =
                t.fromSheet ? fmt::format("sheet {}/{}, row 1, column {}", t.asset, t.sheet, ColumnLetters(c))
                            : fmt::format("{}.json sheet {}", t.asset, t.sheet);
            faults.push_back(fmt::format("{}: no column \"{}\" in a {} row", where, t.headers[c], t.rowType));
        }
    }
    for (size_t row = 0; row < t.rows.size(); ++row) {
        bool typed = true;
        for (size_t c = 0; c < columns.size(); ++c) {
            if (!columns[c]) continue;
            const std::string text = c < t.rows[row].size() ? t.rows[row][c] : "";
            if (const std::string problem = CellProblem(text, *columns[c]->type); !problem.empty()) {
                faults.push_back(fmt::format("{}: '{}' is {}", Place(t, row, c), text, problem));
                typed = false;
            }
        }
        // The rules read the cells as numbers: only once they are numbers.
        if (typed) CheckRow(t, row, faults);
    }
    return faults;
}

Faults SheetCheck::RunSheets(const fs::path& contentRoot) {
    Faults faults;
    for (const std::string& asset : TableAssetSource::AssetNames(contentRoot)) {
        const auto manifest = TableAssetSource::ReadManifest(contentRoot, asset);
        if (!manifest) {
            // A manifest that cannot be read costs just its own asset; the others are still
            // checked.
            faults.push_back(manifest.error());
            continue;
        }
        for (const auto& desc : (*manifest)["_sheets"]) {
            Table t;
            t.asset = asset;
            t.sheet = desc["_sheetName"].get<std::string>();
            t.rowType = desc.value("_targetClass", std::string());
            const fs::path file = contentRoot / TableAssetSource::SHEETS_FOLDER / asset / (t.sheet + ".csv");
            const auto lines = SheetCsv::Parse(ReadText(file));
            if (!lines || lines->empty()) continue;  // the build names what keeps the sheet from building
            t.headers = lines->front();
            for (size_t i = 1; i < lines->size(); ++i) {
                const auto& line = (*lines)[i];
                // Blank lines and lines of bare commas are dropped, but i still counts them: a row
                // after the header and one blank line has i = 2 and is reported as row 3.
                if (std::all_of(line.begin(), line.end(), [](const std::string& c) { return c.empty(); })) continue;
                t.rows.push_back(line);
                t.numbers.push_back(static_cast<int>(i) + 1);
            }
            const Faults found = CheckTable(t);
            faults.insert(faults.end(), found.begin(), found.end());
        }
    }
    return faults;
}

}  // namespace Puzzle::Data
