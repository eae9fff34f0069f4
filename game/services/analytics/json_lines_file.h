#pragma once
// An append-only file of JSON lines with an upload cursor: the byte offset of the first
// line the collector has not accepted yet, kept beside it in "<file>.sent" (replaced
// atomically). The file is the outbox, so events recorded while offline, or before a
// kill, are still sent later. An empty path keeps everything in memory (no data folder).
//
// A line cut short by a kill is closed with a newline when the file is opened again and
// skipped when read back.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Zeo::MOD {

class JsonLinesFile {
public:
    explicit JsonLinesFile(std::filesystem::path file = {});
    ~JsonLinesFile();
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    // Adds one line (a newline is appended). False when it could not be written.
    bool Append(std::string_view line);

    struct Batch {
        std::vector<std::string> lines;  // complete lines that parse as JSON
        uint64_t end = 0;                // offset just past the last line read
        size_t skipped = 0;              // damaged lines passed over
    };
    // Up to `maxLines` complete lines from `from` on, about `maxBytes` at most (a single
    // longer line is still returned whole).
    Batch Read(uint64_t from, size_t maxLines, size_t maxBytes) const;
    size_t CountLinesFrom(uint64_t from) const;

    uint64_t size() const { return size_; }
    uint64_t cursor() const { return cursor_; }
    bool SetCursor(uint64_t offset);

    struct Rotation {
        uint64_t shift = 0;       // offsets of kept lines moved down by this much
        size_t droppedLines = 0;  // unsent lines dropped to stay within the size limit
        size_t keptLines = 0;
    };
    // Moves the file to "<file>.1" (replacing an older one) and starts a new file holding
    // the lines from `keepFrom` on, at most `maxKeepBytes` of the newest ones. The cursor
    // becomes 0.
    Rotation Rotate(uint64_t keepFrom, uint64_t maxKeepBytes);

    const std::filesystem::path& path() const { return path_; }

private:
    void Open();
    std::string ReadRange(uint64_t from, uint64_t to) const;
    bool OpenForAppend();

    std::filesystem::path path_;
    std::filesystem::path cursorPath_;
    std::FILE* out_ = nullptr;
    std::string memory_;  // the content when there is no file
    uint64_t size_ = 0;
    uint64_t cursor_ = 0;
};

}  // namespace Zeo::MOD
