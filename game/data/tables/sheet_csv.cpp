/*
 * Reads and writes comma-separated text character by character. Parse collects characters into a
 * cell, cells into a line and lines into the result, with one flag telling whether it is inside
 * quotes; Write adds quotes where Parse would otherwise split or alter the cell.
 */
#include "game/data/tables/sheet_csv.h"

namespace Puzzle::Data {

engine::Result<std::vector<SheetCsv::Line>> SheetCsv::Parse(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::vector<Line> lines;
    if (text.empty()) return lines;
    Line line;
    std::string cell;
    bool quoted = false;
    int lineNumber = 1;
    int quoteLine = 0;
    bool pending = false;  // the current line has begun
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // False just after an unquoted line break, so a text ending in one gets no extra line,
        // while a final "a," still yields "a" and an empty cell.
        pending = c != '\n' || quoted;
        if (quoted) {
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    cell += '"';
                    // Skips the second quote of the pair, which would otherwise be read as the
                    // closing one.
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == '\n') ++lineNumber;
                cell += c;
            }
            continue;
        }
        switch (c) {
            case '"':
                quoted = true;
                quoteLine = lineNumber;
                break;
            case ',':
                line.push_back(std::move(cell));
                // A moved-from string has an unspecified value, so it is cleared before the next
                // cell is collected.
                cell.clear();
                break;
            case '\r':
                if (i + 1 < text.size() && text[i + 1] == '\n') break;  // the "\n" ends the line
                cell += c;
                break;
            case '\n':
                line.push_back(std::move(cell));
                cell.clear();
                lines.push_back(std::move(line));
                line.clear();
                ++lineNumber;
                break;
            default: cell += c;
        }
    }
    if (quoted) return engine::Error{"a quote opened on line " + std::to_string(quoteLine) + " is never closed"};
    if (pending) {  // last line without a line break
        line.push_back(std::move(cell));
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string SheetCsv::Write(const std::vector<Line>& lines) {
    std::string out;
    for (const Line& line : lines) {
        for (size_t i = 0; i < line.size(); ++i) {
            if (i) out += ',';
            const std::string& cell = line[i];
            // A byte order mark opening the text would be taken for the file's own.
            const bool opensWithMark = out.empty() && cell.starts_with("\xEF\xBB\xBF");
            if (!opensWithMark && cell.find_first_of(",\"\r\n") == std::string::npos) {
                out += cell;
                continue;
            }
            out += '"';
            for (char c : cell) {
                if (c == '"') out += '"';
                out += c;
            }
            out += '"';
        }
        // A line of one empty cell becomes a bare line break, which Parse reads back as one empty
        // cell.
        out += '\n';
    }
    return out;
}

}  // namespace Puzzle::Data
