#pragma once
// Checks the table rows the way a designer sees them: every cell against its column's
// type and the game's rules for it. Rows come from the CSV sheets under
// content/sheets/<Asset>/ (a fault then names the sheet, the row as a spreadsheet
// numbers it, the header being row 1, and the column letter) or from a built asset's
// rows when it has no current sheets (then the entry's place in the asset). Each fault
// says what was expected:
//
//   sheet KestrelGDL/Cost, row 3, column B (Cost): 'abc' is not a whole number
//   sheet LevelGDL/Level, row 12, column E (R1_4): 'Q9' is not a unit: M0 to M10, R0 to R10 or empty
//
// The rules: Lv a level number from 1 to kMaxLevel; Cost a price above 0; IncPerUnit,
// the Earn ranges and GemPerMinute whole and not below 0, a range's end not below its
// start; Multiply at least 1; a formation slot M0..M10, R0..R10 or empty; a boss row's
// C 0 to 2 and each of its bosses an id, health above 0 and a slot from 1 to 15.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Lib::Gridlo {
struct GDLType;
}

namespace Puzzle::Data {

class SheetCheck {
public:
    // The highest level number a sheet may name.
    static constexpr int kMaxLevel = 10000;

    // Rows of one sheet with their headers. `rows[i]` is spreadsheet row `numbers[i]`.
    struct Table {
        std::string asset;      // "KestrelGDL"
        std::string sheet;      // "Cost"
        std::string rowType;    // the descriptor's target class, "CostDOB"
        bool fromSheet = true;  // false: rows of a built asset
        std::vector<std::string> headers;
        std::vector<std::vector<std::string>> rows;
        std::vector<int> numbers;
    };

    // Every fault of the sheets of every asset under the content root.
    static std::vector<std::string> RunSheets(const std::filesystem::path& contentRoot);
    // The faults of one table.
    static std::vector<std::string> CheckTable(const Table& table);

    // "A" for column 0, "Z" for 25, "AA" for 26.
    static std::string ColumnLetters(size_t index);
    // Empty when `text` reads as a value of `type`; otherwise what it is not ("not a
    // whole number"). An empty cell reads as the column's default.
    static std::string CellProblem(std::string_view text, const Lib::Gridlo::GDLType& type);
};

}  // namespace Puzzle::Data
