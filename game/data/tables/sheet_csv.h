#pragma once
// Comma-separated sheets as designers keep them: the first line holds the column
// headers, every further line one row. Cells with a comma, a quote or a line break
// are quoted, a quote inside doubled. Lines may end in "\n" or "\r\n"; a UTF-8 byte
// order mark at the start is skipped.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"

namespace Puzzle::Data {

class SheetCsv {
public:
    using Line = std::vector<std::string>;

    // Every line's cells, blank lines included as one empty cell. An unclosed quote
    // is an error.
    static engine::Result<std::vector<Line>> Parse(std::string_view text);
    // Lines joined with "\n", each ending in "\n"; only cells that need it are quoted
    // (a comma, a quote or a line break in it, or a byte order mark opening the text).
    static std::string Write(const std::vector<Line>& lines);
};

}  // namespace Puzzle::Data
