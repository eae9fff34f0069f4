#pragma once
// The key-value preference store: one JSON file in the data folder, replaced
// atomically on every write (temporary file, flush to disk, rename, flush of the
// folder), so that a kill at any instant leaves either the old or the new content, and a
// write that fails leaves the old file whole and no temporary behind.
//
// Opening keeps what it can read. The file is read only when it is a regular file (a
// pipe or a device in its place is never opened for long, and never waited on). A value
// the store cannot hold (true, null, a list, an integer beyond 32 bits, a word that is
// not a number, text that is not UTF-8) is set aside under "<key>.damaged-N" as its text
// and every other key loads; when the file's own shape is broken, the keys before the
// break load. Either way an exact copy of the damaged file is kept first, as
// "prefs.json.damaged-<date>-<time>[-N]", never written over, and only then is the
// file replaced by what the store holds. A file that cannot be copied is not replaced
// until it can be: until then, saving fails.
//
// Saving that fails (a full disk, a read-only folder) is reported once, the values stay
// in memory, savingFails() says so, and the running engine tries the write again every
// few seconds; the first write that works ends it.
//
// Several keys that must change together go in one write: SetStrings, or a Batch open
// around the sets (the file is replaced once, when the outermost batch closes).
#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/store/store_files.h"

namespace engine {

class PrefStore {
public:
    using Value = std::variant<int, float, std::string>;

    // An empty folder keeps the store in memory only. `files`: the file layer (tests
    // inject faults through it); it must outlive the store.
    explicit PrefStore(std::filesystem::path folder = {}, const std::string& fileName = "prefs.json",
                       StoreFiles* files = nullptr);

    // Files bigger than this are not read: they are moved aside whole.
    static constexpr std::size_t kMaxFileBytes = 8u << 20;
    // A value set aside keeps at most this much of its text (the copy of the file keeps all).
    static constexpr std::size_t kMaxAsideBytes = 4096;
    // How often the running engine tries a failed write again (seconds of its real clock).
    static constexpr double kRetrySeconds = 2;

    bool HasKey(std::string_view key) const;
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    // Stores every pair, then replaces the file once: a kill leaves all of them or none.
    void SetStrings(std::initializer_list<std::pair<std::string_view, std::string_view>> entries);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Every write is already on disk; Save only retries a write that failed.
    void Save();
    // Keeps `text` under "<key>.damaged-N", N the first number not in use, so no earlier
    // backup is ever replaced; returns that key.
    std::string KeepAside(std::string_view key, std::string_view text);
    // Tries a failed write again when kRetrySeconds have gone by since the last try;
    // `now` is any steady clock in seconds.
    void RetryIfDue(double now);

    // While a batch is open the sets change the held values only; closing the outermost
    // batch writes the file once if any of them changed something. Nests.
    void BeginBatch();
    void EndBatch();
    bool InBatch() const { return batchDepth_ > 0; }
    // The file replaces made so far (a test and benchmark figure).
    int writes() const { return writes_; }

    class Batch {
    public:
        explicit Batch(PrefStore& store) : store_(store) { store_.BeginBatch(); }
        ~Batch() { store_.EndBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        PrefStore& store_;
    };

    std::vector<std::string> Keys() const;
    const std::map<std::string, Value, std::less<>>& values() const { return values_; }
    const std::filesystem::path& path() const { return path_; }
    // The copy of the damaged file kept when opening (or where it was moved), if any.
    const std::filesystem::path& quarantined() const { return quarantined_; }
    // The keys the unreadable values found when opening were set aside under.
    const std::vector<std::string>& setAside() const { return setAside_; }
    // The last write did not reach the disk: what is held is not saved.
    bool savingFails() const { return dirty_; }
    bool lastWriteFailed() const { return dirty_; }
    // Why, while savingFails().
    const std::string& saveProblem() const { return saveProblem_; }

    std::string Serialize() const;

private:
    // What must happen to the damaged file before it may be replaced.
    struct Backup {
        bool move = false;  // the file could not be read: move it aside whole
        std::string bytes;  // otherwise: write a copy of these
    };

    void Open();
    void Load(std::string_view text);
    void Set(std::string_view key, Value value);
    void Write();
    void Changed();
    bool KeepBackup(std::string& why);
    bool ReplaceFile(const std::string& data, std::string& why);
    std::string PutAside(std::string_view key, std::string_view text);

    StoreFiles* files_;
    std::filesystem::path folder_;
    std::filesystem::path path_;
    std::filesystem::path quarantined_;
    std::vector<std::string> setAside_;
    std::optional<Backup> backup_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    std::string saveProblem_;
    double retryAt_ = -1;
    int batchDepth_ = 0;
    bool batchChanged_ = false;
    int writes_ = 0;
};

// The store of the running engine (opened in its data folder on first use).
class PlayerPrefs {
public:
    static bool HasKey(std::string_view key);
    static int GetInt(std::string_view key, int fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0);
    static std::string GetString(std::string_view key, std::string_view fallback = {});
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void SetStrings(std::initializer_list<std::pair<std::string_view, std::string_view>> entries);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save();
    static PrefStore& Store();
};

}  // namespace engine
