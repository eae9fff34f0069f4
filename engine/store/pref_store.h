#pragma once
// The key-value preference store: one JSON file in the data folder, replaced
// atomically on every write (temporary file, flush to disk, rename), so that a kill at
// any instant leaves either the old or the new content. A damaged file found when
// opening is moved aside under a timestamped name, reported, and the store starts empty.
//
// Several keys that must change together go in one write: SetStrings, or a Batch open
// around the sets (the file is replaced once, when the outermost batch closes).
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class PrefStore {
public:
    using Value = std::variant<int, float, std::string>;

    // An empty folder keeps the store in memory only.
    explicit PrefStore(std::filesystem::path folder = {}, std::string fileName = "prefs.json");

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
    // The name the damaged file was moved to when opening, if any.
    const std::filesystem::path& quarantined() const { return quarantined_; }
    bool lastWriteFailed() const { return dirty_; }

    std::string Serialize() const;

private:
    void Open();
    void Set(std::string_view key, Value value);
    void Write();
    void Changed();

    std::filesystem::path folder_;
    std::filesystem::path path_;
    std::filesystem::path quarantined_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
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
