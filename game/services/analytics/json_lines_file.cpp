/*
 * Stores lines in an append-only file, or in a memory string when the path is empty, and remembers
 * in a side file how far they have been sent. Offsets are bytes from the start of the current
 * file, and size_ must match its length, since reads, the cursor and rotation are all bounded by
 * it. Read never moves the cursor; the caller does that with SetCursor once the lines are dealt
 * with. Rotate starts a new file, after which older offsets hold only once its shift is
 * subtracted.
 */
#include "game/services/analytics/json_lines_file.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace Zeo::MOD {
namespace fs = std::filesystem;

namespace {

// Writes a sibling file and renames it over the target, so a reader finds the old or the new
// content, not half of it. The inner scope closes the stream before the rename.
bool WriteAtomically(const fs::path& file, const std::string& text) {
    const fs::path temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text;
        out.flush();
        if (!out) return false;
    }
    std::error_code ec;
    fs::rename(temp, file, ec);
    return !ec;
}

}  // namespace

JsonLinesFile::JsonLinesFile(fs::path file) : path_(std::move(file)) {
    if (!path_.empty()) {
        cursorPath_ = path_.string() + ".sent";
        Open();
    }
}

JsonLinesFile::~JsonLinesFile() {
    if (out_) std::fclose(out_);
}

void JsonLinesFile::Open() {
    std::error_code ec;
    fs::create_directories(path_.parent_path(), ec);
    size_ = fs::exists(path_, ec) ? fs::file_size(path_, ec) : 0;
    // On an error file_size returns the largest possible value, which must not be taken as a
    // length.
    if (ec) size_ = 0;
    if (!OpenForAppend()) {
        engine::Debug::LogError("[Analytics] cannot open " + path_.filename().string() + " for writing");
        return;
    }
    if (size_ > 0 && ReadRange(size_ - 1, size_) != "\n") {
        // A kill cut the last line short: close it so the next line starts clean.
        if (std::fputc('\n', out_) != EOF && std::fflush(out_) == 0) ++size_;
    }
    std::ifstream in(cursorPath_);
    unsigned long long stored = 0;
    // A stored offset beyond the end cannot belong to this file, so sending starts over at 0.
    if (in >> stored) cursor_ = stored <= size_ ? stored : 0;
}

bool JsonLinesFile::OpenForAppend() {
    out_ = std::fopen(path_.c_str(), "ab");
    return out_ != nullptr;
}

bool JsonLinesFile::Append(std::string_view line) {
    if (path_.empty()) {
        memory_.append(line);
        memory_.push_back('\n');
        size_ = memory_.size();
        return true;
    }
    // A handle that could not be opened earlier is tried again with each new line.
    if (!out_ && !OpenForAppend()) return false;
    std::string text(line);
    text.push_back('\n');
    // Flushing every line hands it to the system at once, so ReadRange, which opens the file
    // separately, can see it.
    if (std::fwrite(text.data(), 1, text.size(), out_) != text.size() || std::fflush(out_) != 0) {
        // Whatever part reached the file is closed off and skipped when read back.
        std::clearerr(out_);
        std::error_code ec;
        size_ = fs::file_size(path_, ec);
        return false;
    }
    size_ += text.size();
    return true;
}

std::string JsonLinesFile::ReadRange(uint64_t from, uint64_t to) const {
    if (to <= from) return {};
    if (path_.empty()) return memory_.substr(from, to - from);
    std::ifstream in(path_, std::ios::binary);
    if (!in) return {};
    in.seekg(static_cast<std::streamoff>(from));
    std::string text(to - from, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A short read trims the text to what arrived, so no zero bytes pass as content.
    text.resize(static_cast<size_t>(std::max<std::streamsize>(0, in.gcount())));
    return text;
}

// Returns up to maxLines valid lines and the offset after the last complete line looked at. Blank
// lines are passed over without being counted.
JsonLinesFile::Batch JsonLinesFile::Read(uint64_t from, size_t maxLines, size_t maxBytes) const {
    Batch batch;
    batch.end = from;
    if (from >= size_ || maxLines == 0) return batch;
    // The byte limit may cut a line, which then waits for the next read: with a limit of 100 and
    // 40-byte lines, two are returned and end is from + 80.
    std::string text = ReadRange(from, std::min<uint64_t>(size_, from + std::max<size_t>(maxBytes, 1)));
    // A line longer than the limit would otherwise yield nothing and hold up the lines behind it
    // for good.
    if (text.find('\n') == std::string::npos) text = ReadRange(from, size_);  // one long line
    size_t start = 0;
    while (batch.lines.size() < maxLines) {
        const size_t newline = text.find('\n', start);
        if (newline == std::string::npos) break;
        std::string line = text.substr(start, newline - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) {
            if (nlohmann::json::accept(line)) batch.lines.push_back(std::move(line));
            else ++batch.skipped;
        }
        start = newline + 1;
        batch.end = from + start;
    }
    return batch;
}

// Counts line ends, so blank and damaged lines are included, unlike in Read.
size_t JsonLinesFile::CountLinesFrom(uint64_t from) const {
    if (from >= size_) return 0;
    const std::string text = ReadRange(from, size_);
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

bool JsonLinesFile::SetCursor(uint64_t offset) {
    cursor_ = std::min(offset, size_);
    if (path_.empty()) return true;
    return WriteAtomically(cursorPath_, std::to_string(cursor_));
}

JsonLinesFile::Rotation JsonLinesFile::Rotate(uint64_t keepFrom, uint64_t maxKeepBytes) {
    Rotation rotation;
    keepFrom = std::min(keepFrom, size_);
    std::string tail = ReadRange(keepFrom, size_);
    uint64_t start = keepFrom;
    // Being strictly larger keeps the search start below from wrapping. With a 100-byte tail and a
    // limit of 40 it is byte 59: a newline there keeps exactly 40 bytes, one at 69 keeps 30.
    if (tail.size() > maxKeepBytes) {
        // Keep the newest lines that fit; the rest is dropped from the outbox (the old file
        // still holds them until the next rotation).
        const size_t cut = tail.find('\n', tail.size() - maxKeepBytes - 1);
        // With no newline found, no whole line fits and the tail is emptied.
        const size_t keepAt = cut == std::string::npos ? tail.size() : cut + 1;
        rotation.droppedLines =
            static_cast<size_t>(std::count(tail.begin(), tail.begin() + static_cast<std::ptrdiff_t>(keepAt), '\n'));
        tail.erase(0, keepAt);
        start += keepAt;
    }
    // Covers both the part before keepFrom and the cut, so an old offset minus this gives the new
    // one.
    rotation.shift = start;
    rotation.keptLines = static_cast<size_t>(std::count(tail.begin(), tail.end(), '\n'));

    size_ = tail.size();
    if (path_.empty()) {
        memory_ = tail;
    } else {
        // An open handle would follow the renamed file, so it is closed here and opened anew on
        // the fresh one.
        if (out_) std::fclose(out_);
        out_ = nullptr;
        std::error_code ec;
        fs::rename(path_, path_.string() + ".1", ec);
        if (!WriteAtomically(path_, tail)) {
            engine::Debug::LogError("[Analytics] cannot start a new " + path_.filename().string());
            size_ = 0;
            // Lines that could not be carried over are reported as dropped, so the caller's
            // pending count does not include them.
            rotation.droppedLines += rotation.keptLines;
            rotation.keptLines = 0;
        }
        if (!OpenForAppend())
            engine::Debug::LogError("[Analytics] cannot open " + path_.filename().string() + " for writing");
    }
    // The new file begins with the first kept line, so sending resumes at its start.
    SetCursor(0);
    return rotation;
}

}  // namespace Zeo::MOD
