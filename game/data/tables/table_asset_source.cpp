/*
 * Turns a folder of CSV sheets plus a manifest into one JSON asset, and a pulled JSON text back
 * into CSV sheets. Building runs ReadManifest, then BuildSheet for each described sheet, then
 * Format, whose text is compared with or written to the asset file. WriteSheets goes the other way
 * and ends by running that same build on the files it has just written. No state is kept between
 * calls; everything is read from disk again. Failures travel up as engine::Error values that name
 * the file or sheet at fault.
 */
#include "game/data/tables/table_asset_source.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>
#include <unistd.h>

#include "game/data/gdl/gdl_sheet_limits.h"
#include "game/data/tables/sheet_csv.h"

namespace Puzzle::Data {
namespace fs = std::filesystem;
using ojson = nlohmann::ordered_json;

namespace {

constexpr const char* kCachedData = "_cachedJsonData";
constexpr const char* kSheets = "_sheets";

// Joins the name to the path unchecked, so callers pass it through ReadManifest first, which
// rejects names that IsValidName refuses.
fs::path SourceDir(const fs::path& root, std::string_view name) {
    return root / TableAssetSource::SHEETS_FOLDER / std::string(name);
}

engine::Result<std::string> ReadFile(const fs::path& file) {
    // Sheets, manifests and built assets all share this size limit; a file the bounded read
    // refuses comes back as an error, not as shortened text.
    auto text = engine::ReadBoundedFile(file, Lib::Gridlo::kSheetLimits.maxBytes);
    if (!text) return engine::Error{"cannot read " + file.string() + ": it " + text.error()};
    return text;
}

// The -1 keeps the value on one line, which Format relies on for its one line per row. The replace
// handler puts a replacement character where a byte is not UTF-8; without it the library would
// throw.
std::string Dump(const ojson& value) { return value.dump(-1, ' ', false, ojson::error_handler_t::replace); }

// A cell of a pulled row as the sheet shows it.
std::string CellText(const ojson& cell) {
    // A string is taken without its JSON quotes and null becomes an empty cell. Booleans are
    // spelled "True" and "False", while Dump would give "true" and "false"; a number such as 12
    // becomes "12".
    if (cell.is_string()) return cell.get<std::string>();
    if (cell.is_null()) return "";
    if (cell.is_boolean()) return cell.get<bool>() ? "True" : "False";
    return Dump(cell);
}

// Expects a manifest that ReadManifest has accepted: the keys are read without a check, and
// operator[] on a const JSON object requires the key to exist. The order is the manifest's, which
// becomes the sheet order in the built asset.
std::vector<std::string> SheetNames(const ojson& manifest) {
    std::vector<std::string> names;
    for (const auto& desc : manifest[kSheets]) names.push_back(desc["_sheetName"].get<std::string>());
    return names;
}

// The line holding the first byte that is not part of UTF-8 text (overlong forms and
// surrogates included); 0 when the text is UTF-8 throughout.
int FirstLineNotUtf8(std::string_view text) {
    // Counts from 1 so that 0 stays free to mean "no fault". For "a\n" followed by byte 0xFF the
    // newline raises it to 2, 0xFF fits no lead range, and 2 is returned.
    int line = 1;
    for (size_t i = 0; i < text.size();) {
        const auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
        const unsigned char lead = byte(i);
        if (lead < 0x80) {
            line += lead == '\n';
            ++i;
            continue;
        }
        size_t length = 0;
        // Only the second byte has a range that depends on the lead. After 0xE0 it starts at 0xA0,
        // which shuts out overlong forms; after 0xED it ends at 0x9F, which shuts out surrogates;
        // after 0xF4 it ends at 0x8F, which keeps the value at or below U+10FFFF. Leads 0xC0 and
        // 0xC1 could only start overlong forms and so match no branch.
        unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return line;
        }
        // The length test comes first, so a sequence cut off by the end of the text is reported
        // before its later bytes are read.
        if (i + length > text.size() || byte(i + 1) < low || byte(i + 1) > high) return line;
        for (size_t k = 2; k < length; ++k)
            if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return line;
        i += length;
    }
    return 0;
}

engine::Result<ojson> BuildSheet(const fs::path& csvFile) {
    const auto text = ReadFile(csvFile);
    if (!text) return engine::Error{text.error()};
    // The built asset is JSON: a byte it cannot hold would be replaced without a word.
    if (const int line = FirstLineNotUtf8(*text))
        return engine::Error{csvFile.string() + ": line " + std::to_string(line) + " is not UTF-8 text"};
    const auto lines = SheetCsv::Parse(*text);
    if (!lines) return engine::Error{csvFile.string() + ": " + lines.error()};
    if (lines->empty()) return engine::Error{csvFile.string() + ": no header line"};

    const SheetCsv::Line& headers = lines->front();
    // Headers become the keys of each row object, so they must be unique and not empty: with a
    // repeated header the later cell would overwrite the earlier one.
    std::set<std::string> seen;
    for (const std::string& header : headers) {
        if (header.empty()) return engine::Error{csvFile.string() + ": a column has no header"};
        if (!seen.insert(header).second) return engine::Error{csvFile.string() + ": column '" + header + "' twice"};
    }
    ojson rows = ojson::array();
    for (size_t i = 1; i < lines->size(); ++i) {
        const SheetCsv::Line& line = (*lines)[i];
        // Rows with only empty cells are dropped before the width test, so a line of bare
        // separators left by a spreadsheet is no error even when it is wider than the header.
        if (std::all_of(line.begin(), line.end(), [](const std::string& c) { return c.empty(); })) continue;
        if (line.size() > headers.size())
            return engine::Error{csvFile.string() + ": line " + std::to_string(i + 1) + " has more cells than headers"};
        ojson row = ojson::object();
        // A short line is padded: with headers Lv, Min, Max and cells "3", "10", the row gets Max
        // as "". Every row therefore carries all columns, in header order, and every value is
        // text.
        for (size_t c = 0; c < headers.size(); ++c) row[headers[c]] = c < line.size() ? line[c] : "";
        rows.push_back(std::move(row));
    }
    return rows;
}

// Writes from the current position, as the caller has already put the key there; `indent` is that
// of the key's line. With four spaces the elements stand at six and the closing bracket at four.
// An empty array stays "[]" on the key's line.
void AppendArray(std::string& out, const ojson& array, const std::string& indent) {
    if (array.empty()) {
        out += "[]";
        return;
    }
    out += "[\n";
    for (size_t i = 0; i < array.size(); ++i) {
        out += indent + "  " + Dump(array[i]);
        out += i + 1 < array.size() ? ",\n" : "\n";
    }
    out += indent + "]";
}

}  // namespace

bool TableAssetSource::IsValidName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        // Plain ranges keep the answer independent of the locale. Dots and slashes are refused, so
        // a name stays a single path component and cannot lead to another folder.
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

std::vector<std::string> TableAssetSource::AssetNames(const fs::path& contentRoot) {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code passed in, a missing sheets folder gives an empty list and no exception.
    for (const auto& entry : fs::directory_iterator(contentRoot / SHEETS_FOLDER, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory(ec) && IsValidName(name) && fs::is_regular_file(entry.path() / MANIFEST, ec))
            names.push_back(name);
    }
    // Directory order is unspecified; sorting gives BuildAll and its report the same order on each
    // run.
    std::sort(names.begin(), names.end());
    return names;
}

engine::Result<ojson> TableAssetSource::ReadManifest(const fs::path& contentRoot, std::string_view name) {
    if (!IsValidName(name)) return engine::Error{"'" + std::string(name) + "' is not an asset name"};
    const fs::path file = SourceDir(contentRoot, name) / MANIFEST;
    const auto text = ReadFile(file);
    if (!text) return engine::Error{text.error()};
    auto parsed = engine::ParseOrderedJson(*text, Lib::Gridlo::kSheetLimits);
    if (!parsed) return engine::Error{file.string() + ": " + parsed.error()};
    ojson manifest = std::move(parsed).value();
    if (!manifest.is_object()) return engine::Error{file.string() + ": not a JSON object"};
    // Build adds this key itself. Refusing it here keeps rows from having two sources, one of
    // which Build would overwrite.
    if (manifest.contains(kCachedData))
        return engine::Error{file.string() + ": holds no rows; the rows live in the CSV sheets beside it"};
    if (!manifest.contains(kSheets) || !manifest[kSheets].is_array())
        return engine::Error{file.string() + ": \"_sheets\" must be an array"};
    // Each sheet name is both a CSV file name and a key of the built data, so it must pass the
    // name rule and occur once; two equal names would read the same file into the same key.
    std::set<std::string> seen;
    for (const auto& desc : manifest[kSheets]) {
        if (!desc.is_object() || !desc.contains("_sheetName") || !desc["_sheetName"].is_string() ||
            !IsValidName(desc["_sheetName"].get<std::string>()))
            return engine::Error{file.string() + ": every sheet needs a \"_sheetName\" of letters and digits"};
        if (!seen.insert(desc["_sheetName"].get<std::string>()).second)
            return engine::Error{file.string() + ": sheet '" + desc["_sheetName"].get<std::string>() + "' twice"};
    }
    return manifest;
}

engine::Result<ojson> TableAssetSource::Build(const fs::path& contentRoot, std::string_view name) {
    auto manifest = ReadManifest(contentRoot, name);
    if (!manifest) return engine::Error{manifest.error()};
    const fs::path dir = SourceDir(contentRoot, name);
    const std::vector<std::string> sheets = SheetNames(*manifest);

    // A sheet file nobody describes would be dropped without a word.
    std::error_code ec;
    // Runs before any sheet is read. The reverse case, a described sheet without its CSV, shows up
    // later as a read error from BuildSheet.
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.path().extension() != ".csv") continue;
        const std::string stem = entry.path().stem().string();
        if (std::find(sheets.begin(), sheets.end(), stem) == sheets.end())
            return engine::Error{entry.path().string() + ": no sheet '" + stem + "' in " + MANIFEST};
    }

    ojson data = ojson::object();
    for (const std::string& sheet : sheets) {
        auto rows = BuildSheet(dir / (sheet + ".csv"));
        if (!rows) return engine::Error{rows.error()};
        data[sheet] = std::move(*rows);
    }
    // The manifest may be moved from only now, since `sheets` holds copies of the names. The
    // ordered object appends the new key, so the rows come after the manifest's own fields.
    ojson asset = std::move(*manifest);
    asset[kCachedData] = std::move(data);
    return asset;
}

// BuildAll compares this text with the file byte for byte, so a change to spacing or line breaks
// makes existing assets stale. Only top-level arrays and the sheets inside the cached data are
// spread over lines; any other value stays on one line.
std::string TableAssetSource::Format(const ojson& asset) {
    std::string out = "{\n";
    size_t index = 0;
    for (const auto& [key, value] : asset.items()) {
        // Dumping the key as a JSON string adds its quotes and escapes.
        out += "  " + Dump(ojson(key)) + ": ";
        if (key == kCachedData && value.is_object() && !value.empty()) {
            out += "{\n";
            size_t sheet = 0;
            for (const auto& [sheetName, rows] : value.items()) {
                out += "    " + Dump(ojson(sheetName)) + ": ";
                if (rows.is_array()) AppendArray(out, rows, "    ");
                else out += Dump(rows);
                // The counter is raised before the comparison, so the last entry gets no comma: of
                // two sheets, the first compares 1 < 2 and the second 2 < 2.
                out += ++sheet < value.size() ? ",\n" : "\n";
            }
            out += "  }";
        } else if (value.is_array()) {
            AppendArray(out, value, "  ");
        } else {
            out += Dump(value);
        }
        out += ++index < asset.size() ? ",\n" : "\n";
    }
    out += "}\n";
    return out;
}

TableAssetSource::BuildReport TableAssetSource::BuildAll(const fs::path& contentRoot, bool write) {
    BuildReport report;
    for (const std::string& name : AssetNames(contentRoot)) {
        const auto asset = Build(contentRoot, name);
        if (!asset) {
            // A failed asset is recorded and the loop goes on, so one run reports the errors of
            // all assets.
            report.errors.push_back(asset.error());
            continue;
        }
        const std::string text = Format(*asset);
        const fs::path file = contentRoot / (name + ".json");
        const auto current = ReadFile(file);
        // A file that cannot be read, for instance because it does not exist yet, counts as stale.
        // An unchanged one is left alone even when `write` is set.
        if (current && *current == text) continue;
        // Recorded in both modes: after a successful write the name is in `stale` as well as in
        // `written`.
        report.stale.push_back(name);
        if (!write) continue;
        if (auto written = WriteFileAtomic(file, text); written) report.written.push_back(name);
        else report.errors.push_back(written.error());
    }
    return report;
}

engine::Result<bool> TableAssetSource::WriteSheets(const fs::path& contentRoot, std::string_view name,
                                                   std::string_view sheetJson) {
    const auto manifest = ReadManifest(contentRoot, name);
    if (!manifest) return engine::Error{manifest.error()};
    const auto parsed = engine::ParseOrderedJson(sheetJson, Lib::Gridlo::kSheetLimits);
    if (!parsed) return engine::Error{"the sheet data " + parsed.error()};
    const ojson& data = *parsed;
    if (!data.is_object()) return engine::Error{"the sheet data is not a JSON object"};

    // All CSV texts are assembled in memory before the first file is touched; a bad row in the
    // last sheet then returns while the earlier sheets are still as they were.
    std::vector<std::pair<fs::path, std::string>> files;
    for (const std::string& sheet : SheetNames(*manifest)) {
        const auto it = data.find(sheet);
        if (it == data.end() || !it->is_array()) return engine::Error{"the sheet data has no sheet '" + sheet + "'"};
        SheetCsv::Line headers;
        for (const auto& row : *it) {
            if (!row.is_object()) return engine::Error{"a row of sheet '" + sheet + "' is not an object"};
            // Columns are collected over all rows, as a row may lack some. Rows {"Lv":1} and
            // {"Lv":2,"Cost":5} give headers Lv, Cost and lines "1", "" and "2", "5".
            for (const auto& [column, cell] : row.items())
                if (std::find(headers.begin(), headers.end(), column) == headers.end()) headers.push_back(column);
        }
        std::vector<SheetCsv::Line> lines{headers};
        for (const auto& row : *it) {
            SheetCsv::Line line;
            for (const std::string& column : headers) line.push_back(row.contains(column) ? CellText(row[column]) : "");
            lines.push_back(std::move(line));
        }
        files.emplace_back(SourceDir(contentRoot, name) / (sheet + ".csv"), SheetCsv::Write(lines));
    }
    for (const auto& [file, text] : files)
        if (auto written = WriteFileAtomic(file, text); !written) return engine::Error{written.error()};

    // Built from the files on disk and not from `data`, so the pulled sheets pass the same checks
    // as hand-edited ones and the asset matches what BuildAll would produce.
    const auto asset = Build(contentRoot, name);
    if (!asset) return engine::Error{asset.error()};
    return WriteFileAtomic(contentRoot / (std::string(name) + ".json"), Format(*asset));
}

engine::Result<bool> TableAssetSource::WriteFileAtomic(const fs::path& file, const std::string& text) {
    // The temporary lies in the target's folder because a rename replaces a file in one step only
    // within a file system. The process id keeps two processes from sharing one temporary.
    const fs::path temp = file.string() + ".tmp-" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Buffered text may fail only when it reaches the file, so the flush comes before the
        // stream is tested. The enclosing block then closes the stream before the rename.
        out.flush();
        if (!out) {
            std::error_code ec;
            fs::remove(temp, ec);
            return engine::Error{"cannot write " + file.string()};
        }
    }
    std::error_code ec;
    fs::rename(temp, file, ec);
    if (ec) {
        fs::remove(temp, ec);
        return engine::Error{"cannot replace " + file.string() + ": " + ec.message()};
    }
    return true;
}

}  // namespace Puzzle::Data
