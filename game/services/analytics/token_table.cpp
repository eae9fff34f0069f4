/*
 * Builds the list of event tokens from CSV text or a JSON array and finds a token by event name.
 * Load reads a resource and passes its text to FromCsv, which splits it into rows, takes the
 * column positions from the first row that is neither blank nor a comment, and turns the later
 * rows into records. Unusable text gives an empty table.
 */
#include "game/services/analytics/token_table.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/content/resources.h"
#include "engine/core/log.h"

namespace Zeo::MOD {
namespace {

std::string Trim(std::string_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return std::string(text.substr(begin, end - begin));
}

// Splits the text into records of fields; a quoted field may hold commas and newlines.
// Returns false for an unterminated quote.
bool ParseCsv(std::string_view text, std::vector<std::vector<std::string>>& rows) {
    std::vector<std::string> row;
    std::string field;
    // quoted is true while the scan is inside quotes; wasQuoted stays set until the field ends, so
    // that endField keeps the spaces of a quoted field.
    bool quoted = false, wasQuoted = false;
    auto endField = [&] {
        row.push_back(wasQuoted ? field : Trim(field));
        field.clear();
        wasQuoted = false;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // The doubled quote must be tested before the closing one, or the first of the pair
            // would end the field: "a""b" is read as a"b.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field.push_back('"');
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field.push_back(c);
            }
        } else if (c == '"' && Trim(field).empty()) {
            // Spaces before an opening quote are dropped. A quote after other text, as in a"b,
            // opens nothing and is kept as a character.
            field.clear();
            quoted = wasQuoted = true;
        } else if (c == ',') {
            endField();
        } else if (c == '\n' || c == '\r') {
            // CR LF ends one row, not two.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            endField();
            rows.push_back(std::move(row));
            row.clear();
        } else if (!wasQuoted) {
            // Characters between a closing quote and the next separator never get here, so "a" x,
            // is read as a.
            field.push_back(c);
        }
    }
    if (quoted) return false;
    // Stores a last row that has no newline after it. After a final newline all three tests are
    // false, so no extra row appears.
    if (!field.empty() || wasQuoted || !row.empty()) {
        endField();
        rows.push_back(std::move(row));
    }
    return true;
}

bool IsBlankOrComment(const std::vector<std::string>& row) {
    if (!row.empty() && !row.front().empty() && row.front().front() == '#') return true;
    return std::all_of(row.begin(), row.end(), [](const std::string& f) { return f.empty(); });
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

TokenTable TokenTable::FromCsv(std::string_view text) {
    std::vector<std::vector<std::string>> rows;
    if (!ParseCsv(text, rows)) {
        engine::Debug::LogError("[Analytics] token table: a quoted field is not closed; no tokens read");
        return {};
    }
    int nameCol = -1, androidCol = -1, iosCol = -1;
    size_t r = 0;
    for (; r < rows.size(); ++r) {
        if (IsBlankOrComment(rows[r])) continue;
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const std::string column = Lower(rows[r][c]);
            if (column == "eventname") nameCol = static_cast<int>(c);
            if (column == "androidtoken") androidCol = static_cast<int>(c);
            if (column == "iostoken") iosCol = static_cast<int>(c);
        }
        // The break skips the loop's own increment, so this one steps past the header to the first
        // data row.
        ++r;
        break;
    }
    if (nameCol < 0 || androidCol < 0) {
        engine::Debug::LogError("[Analytics] token table: the header must name eventName and androidToken");
        return {};
    }
    auto at = [](const std::vector<std::string>& row, int col) {
        // A short row or an absent iosToken column gives empty text instead of an out-of-range
        // read.
        return col >= 0 && static_cast<size_t>(col) < row.size() ? row[static_cast<size_t>(col)] : std::string();
    };
    std::vector<CustomTokenEvent> events;
    for (; r < rows.size(); ++r) {
        if (IsBlankOrComment(rows[r])) continue;
        CustomTokenEvent e{at(rows[r], nameCol), at(rows[r], androidCol), at(rows[r], iosCol)};
        if (e.eventName.empty()) {
            // The number counts parsed rows from 1, blank and comment rows included, so a quoted
            // newline makes it differ from the line number in the text.
            engine::Debug::LogWarning("[Analytics] token table: row " + std::to_string(r + 1) + " has no event name");
            continue;
        }
        events.push_back(std::move(e));
    }
    return TokenTable(std::move(events));
}

TokenTable TokenTable::FromJson(const nlohmann::json& list) {
    std::vector<CustomTokenEvent> events;
    if (!list.is_array()) return {};
    for (const auto& item : list) {
        if (!item.is_object()) continue;
        auto text = [&item](const char* key) {
            const auto it = item.find(key);
            return it != item.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        CustomTokenEvent e{text("eventName"), text("androidToken"), text("iosToken")};
        if (!e.eventName.empty()) events.push_back(std::move(e));
    }
    return TokenTable(std::move(events));
}

std::optional<TokenTable> TokenTable::Load(std::string_view path) {
    if (!engine::Resources::Exists(path, "")) return std::nullopt;
    auto text = engine::Resources::ReadText(path);
    if (!text) {
        engine::Debug::LogError("[Analytics] token table could not be read: " + text.error());
        return std::nullopt;
    }
    // From here the optional always holds a table: a header that cannot be used gives an empty
    // one, not nullopt.
    return FromCsv(*text);
}

const std::string& TokenTable::TokenFor(std::string_view eventName) const {
    // Static, so the reference returned for an unknown event stays valid after the call.
    static const std::string none;
    for (const auto& e : events_)
        if (e.eventName == eventName) return e.androidToken;
    return none;
}

}  // namespace Zeo::MOD
