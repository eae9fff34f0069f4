/*
 * Keeps numbers and text in memory and mirrors them to one JSON file, which is replaced whole at
 * each write. Load splits the file into members, and a value it cannot use is kept as text under
 * another key. Changes go through Changed, which writes at once or, inside a batch, leaves it to
 * the end of the outermost one. Write first has KeepBackup move or copy a damaged file aside, then
 * calls ReplaceFile. A failed write leaves the store dirty, and the service's phase hook calls
 * RetryIfDue to try again.
 */
#include "engine/store/pref_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <limits>
#include <cstring>
#include <ctime>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/bounded_json.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/result.h"
#include "engine/core/time.h"
#include "engine/store/json_members.h"

namespace engine {
namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// Local time to the second. Two calls within one second give the same text, which is why
// KeepBackup also tries numbered names.
std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

std::string Why(const std::string& step, int error) { return step + ": " + std::strerror(error); }

// A write may take fewer bytes than asked, so the loop goes on from where the last one stopped. On
// false, errno holds the reason for the caller's message; a write of zero bytes sets none, so EIO
// is put there.
bool WriteAll(StoreFiles& files, int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = files.Write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// A value of the file's top level as the store holds it, or why it cannot be held.
Result<PrefStore::Value> ReadValue(std::string_view text) {
    // The first byte tells lists and objects apart before any parsing, so they are refused at once
    // however deeply they nest.
    const char first = text.empty() ? '\0' : text.front();
    if (first == '{') return Error{"an object: the store holds numbers and text"};
    if (first == '[') return Error{"a list: the store holds numbers and text"};
    // One word or one string, never nested.
    auto parsed = ParseJson(text, {.maxDepth = 1, .maxBytes = PrefStore::kMaxFileBytes});
    if (!parsed) {
        if (first == '"') return Error{"text that is not valid UTF-8 or has a bad escape"};
        // Recognised by the wording of ParseJson's error; with any other wording the general
        // message below is given.
        if (parsed.error().find("number out of range") != std::string::npos)
            return Error{"a number beyond float's range"};
        return Error{"a word that is no JSON value (NaN, Infinity or a typing slip)"};
    }
    const Json& v = *parsed;
    if (v.is_string()) return PrefStore::Value(v.get<std::string>());
    if (v.is_boolean() || v.is_null()) return Error{v.dump() + ": the store holds numbers and text"};
    // The parser keeps non-negative integers as unsigned, and is_number_integer is true for those
    // too, so this case comes first. 2147483648 is refused here, while -2147483648 passes the
    // signed check below.
    if (v.is_number_unsigned()) {
        if (v.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)) return Error{"an integer beyond 32 bits"};
        return PrefStore::Value(static_cast<int>(v.get<uint64_t>()));
    }
    if (v.is_number_integer()) {
        if (v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX) return Error{"an integer beyond 32 bits"};
        return PrefStore::Value(static_cast<int>(v.get<int64_t>()));
    }
    // A number beyond float's range would load as infinity and be written back as null.
    const double d = v.get<double>();
    // 1e39 is finite as a double but has no float value, hence the second test.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        return Error{"a number beyond float's range"};
    return PrefStore::Value(static_cast<float>(d));
}

}  // namespace

// Without a folder path_ stays empty and the store lives in memory only: Open is not called, and
// Write returns at once.
PrefStore::PrefStore(fs::path folder, const std::string& fileName, StoreFiles* files)
    : files_(files ? files : &StoreFiles::System()), folder_(std::move(folder)) {
    if (!folder_.empty()) {
        path_ = folder_ / fileName;
        Open();
    }
}

void PrefStore::Open() {
    std::error_code ec;
    // An error is let pass here: if the folder is missing, Write reports it when it cannot create
    // its file.
    fs::create_directories(folder_, ec);
    const std::string where = path_.string();
    // Not blocking: a pipe in the file's place would otherwise wait for a writer forever.
    const int fd = files_->Open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd < 0) {
        // No file yet is an ordinary first start: nothing to report or back up, and no file is
        // made until something changes.
        if (errno == ENOENT) return;
        Debug::LogError("PlayerPrefs: " + Why("cannot open the preference file " + where, errno) +
                        "; starting with an empty store, and the file is moved aside before it is replaced");
        // The contents are not in memory, so the backup is to move the file itself rather than
        // write a copy. The Write that follows does so and puts a new, empty object in its place.
        backup_ = Backup{true, {}};
        Write();
        return;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        files_->Close(fd);
        Debug::LogError("PlayerPrefs: the preference file " + where +
                        " is not a regular file; it is not read, and the store starts empty");
        return;
    }
    std::string text;
    bool tooBig = false, readFailed = false;
    int readError = 0;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = files_->Read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            readFailed = true, readError = errno;
            break;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
        // Tested after each chunk, so the text passes the limit by at most one buffer.
        if (text.size() > kMaxFileBytes) {
            tooBig = true;
            break;
        }
    }
    files_->Close(fd);
    if (readFailed || tooBig) {
        Debug::LogError("PlayerPrefs: " +
                        (tooBig
                             ? "the preference file " + where + " is over " + std::to_string(kMaxFileBytes) + " bytes"
                             : Why("cannot read the preference file " + where, readError)) +
                        "; starting with an empty store, and the file is moved aside before it is replaced");
        backup_ = Backup{true, {}};
        Write();
        return;
    }
    Load(text);
}

void PrefStore::Load(std::string_view text) {
    const std::string where = path_.string();
    const JsonMembers split = SplitJsonObject(text);
    struct Bad {
        std::string key, text, why;
    };
    std::vector<Bad> bad;
    for (const JsonMember& member : split.members) {
        const auto parsedKey = ParseJson(member.key, {.maxDepth = 1, .maxBytes = kMaxFileBytes});
        const Json key = parsedKey ? *parsedKey : Json();
        if (!key.is_string()) {
            bad.push_back({EscapeInvalidUtf8(member.key), std::string(member.value), "its name is not valid UTF-8"});
            continue;
        }
        auto value = ReadValue(member.value);
        if (!value) {
            bad.push_back({key.get<std::string>(), std::string(member.value), value.error()});
            continue;
        }
        // When a name occurs twice, the last readable value wins.
        values_[key.get<std::string>()] = std::move(value).value();
    }
    // A file read without trouble is not written back.
    if (bad.empty() && split.damage.empty()) return;

    if (!split.damage.empty())
        Debug::LogError("PlayerPrefs: the preference file " + where + " is damaged: " + split.damage + "; " +
                        std::to_string(values_.size()) + " keys before the damage loaded");
    else
        Debug::LogError("PlayerPrefs: the preference file " + where + " has " + std::to_string(bad.size()) +
                        (bad.size() == 1 ? " value" : " values") + " that cannot be read; every other key loaded");
    // The damaged file is copied before anything replaces it; the write does both.
    backup_ = Backup{false, std::string(text)};
    // Done only after every readable member is in values_, because PutAside looks there for a free
    // name. Had it run inside the loop above, it could have taken a name such as a.damaged-1 that
    // a later member of the file owns.
    for (const Bad& b : bad) {
        const std::string aside = PutAside(b.key, b.text);
        Debug::LogWarning("PlayerPrefs: the value of \"" + b.key + "\" is " + b.why + "; its text is kept under \"" +
                          aside + "\"");
    }
    // Written now rather than at the next change, so the backup and the texts put aside do not
    // depend on the game setting anything.
    Write();
}

// PutAside followed by a save, for callers outside the loading. Load uses PutAside directly, as it
// writes once after all its bad values.
std::string PrefStore::KeepAside(std::string_view key, std::string_view text) {
    std::string aside = PutAside(key, text);
    Changed();
    return aside;
}

std::string PrefStore::PutAside(std::string_view key, std::string_view text) {
    std::string aside;
    // Counts up from 1 past names in use: with a.damaged-1 taken, the text goes under a.damaged-2.
    for (int n = 1;; ++n) {
        aside = std::string(key) + ".damaged-" + std::to_string(n);
        if (!HasKey(aside)) break;
    }
    setAside_.push_back(aside);
    // Escaped before the cut so that the limit counts the text as it is stored: one invalid byte
    // grows to four characters.
    values_.emplace(aside, CutText(EscapeInvalidUtf8(text), kMaxAsideBytes));
    return aside;
}

// True means the file may now be replaced. On failure backup_ stays set, so the next Write tries
// the backup again before it touches the file; on success it is reset and later writes skip this
// step.
bool PrefStore::KeepBackup(std::string& why) {
    if (!backup_) return true;
    const std::string base = path_.string() + ".damaged-" + Timestamp();
    for (int n = 0; n < 1000; ++n) {
        const std::string name = n == 0 ? base : base + "-" + std::to_string(n);
        if (backup_->move) {
            if (files_->RenameNoReplace(path_.c_str(), name.c_str()) == 0) {
                Debug::LogWarning("PlayerPrefs: moved the preference file " + path_.string() + " aside as " + name);
            } else if (errno == EEXIST) {
                // The name is taken: the loop goes on to the next number, so an earlier backup is
                // not overwritten.
                continue;
            } else if (errno == ENOENT) {
                backup_.reset();  // gone already: nothing is left to keep
                return true;
            } else {
                why = Why("moving the damaged preference file aside as " + name, errno);
                return false;
            }
        } else {
            const int fd = files_->Open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd < 0 && errno == EEXIST) continue;
            bool ok = fd >= 0 && WriteAll(*files_, fd, backup_->bytes) && files_->Sync(fd) == 0;
            // Taken before Close and Unlink, which may change errno. A failed Close counts as an
            // error of its own only when all before it went well, so the first cause is the one
            // reported.
            int error = errno;
            if (fd >= 0 && files_->Close(fd) != 0 && ok) ok = false, error = errno;
            if (!ok) {
                // O_EXCL means an open descriptor belongs to a file made just now, so this removes
                // the partial copy and not an older backup.
                if (fd >= 0) files_->Unlink(name.c_str());
                why = Why("keeping a copy of the damaged preference file as " + name, error);
                return false;
            }
            Debug::LogWarning("PlayerPrefs: kept a copy of the damaged preference file as " + name);
        }
        quarantined_ = name;
        backup_.reset();
        return true;
    }
    why = "no free name to keep the damaged preference file under: " + base + "-N";
    return false;
}

bool PrefStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int PrefStore::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return fallback;
}

// Kinds are not converted: after SetInt(key, 3) this gives the fallback. A float of 3 keeps its
// kind over a restart because it is written as 3.0, which is read back as a floating-point number.
float PrefStore::GetFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return fallback;
}

std::string PrefStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(fallback);
}

void PrefStore::Set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        // The comparison covers the kind as well as the value: float 1 over int 1 is a change and
        // is written.
        if (it->second == value) return;  // nothing changed: no write
        it->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
    Changed();
}

// The one place that decides between writing now and waiting. Call it after values_ has been
// altered, since Write saves the values as they stand.
void PrefStore::Changed() {
    if (batchDepth_ > 0) batchChanged_ = true;
    else Write();
}

void PrefStore::BeginBatch() { ++batchDepth_; }

void PrefStore::EndBatch() {
    if (batchDepth_ == 0) {
        Debug::LogError("PlayerPrefs: a batch was closed that was never opened");
        return;
    }
    // Only the outermost batch writes, and only if something changed within it. With two batches
    // open, the first EndBatch takes the depth from 2 to 1 and returns, and the second one writes.
    if (--batchDepth_ > 0 || !batchChanged_) return;
    batchChanged_ = false;
    Write();
}

void PrefStore::SetStrings(std::initializer_list<std::pair<std::string_view, std::string_view>> entries) {
    Batch batch(*this);
    for (const auto& [key, value] : entries) SetString(key, value);
}

void PrefStore::SetInt(std::string_view key, int value) { Set(key, value); }
void PrefStore::SetFloat(std::string_view key, float value) {
    // The file has no form for these; storing one would damage it for the next start.
    if (!std::isfinite(value)) {
        Debug::LogError("PlayerPrefs: refusing to store a value that is not finite under " + std::string(key));
        return;
    }
    Set(key, value);
}
void PrefStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

// An absent key causes no write, whereas DeleteAll writes even when the store was empty already.
void PrefStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    Changed();
}

void PrefStore::DeleteAll() {
    values_.clear();
    Changed();
}

// Changed normally writes by itself, so this is for what a failed write left behind. Changes still
// held by an open batch do not set dirty_.
void PrefStore::Save() {
    if (dirty_) Write();
}

std::vector<std::string> PrefStore::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [k, v] : values_) keys.push_back(k);
    return keys;
}

std::string PrefStore::Serialize() const {
    Json json = Json::object();
    for (const auto& [k, v] : values_) std::visit([&, &key = k](const auto& x) { json[key] = x; }, v);
    // With the replace handler, invalid UTF-8 in a stored string comes out as U+FFFD; the
    // library's default would throw and no file would be written.
    return json.dump(1, '\t', false, Json::error_handler_t::replace);
}

void PrefStore::Write() {
    if (path_.empty()) return;
    // Counts attempts, failed ones included.
    ++writes_;
    std::string why;
    // The order matters: when the backup fails, ReplaceFile is not run and the damaged file stays
    // where it is.
    if (!KeepBackup(why) || !ReplaceFile(Serialize(), why)) {
        // Reported only on the first failure in a row; the retries that follow stay quiet until
        // one succeeds.
        if (!dirty_)
            Debug::LogError("PlayerPrefs: could not save to " + path_.string() + " (" + why +
                            "); what the game holds is kept in memory and saving is tried again");
        dirty_ = true;
        saveProblem_ = why;
        return;
    }
    if (dirty_) Debug::LogWarning("PlayerPrefs: saving to " + path_.string() + " works again");
    dirty_ = false;
    saveProblem_.clear();
}

// Writes the data to a file beside the real one, flushes it, and then renames it over the real
// one, so a stop at any step before the rename leaves the old file in place. On failure, why names
// the step and the system's reason.
bool PrefStore::ReplaceFile(const std::string& data, std::string& why) {
    const std::string tmp = path_.string() + ".tmp";
    // O_TRUNC empties a .tmp file that an interrupted write left behind.
    const int fd = files_->Open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = Why("creating " + tmp, errno);
        return false;
    }
    std::string step;
    if (!WriteAll(*files_, fd, data)) step = "writing " + tmp;
    else if (files_->Sync(fd) != 0) step = "flushing " + tmp;
    // Kept before Close can change errno. The later steps overwrite it only when they are the
    // first to fail, and the rename is not tried after any failure.
    int error = errno;
    if (files_->Close(fd) != 0 && step.empty()) step = "closing " + tmp, error = errno;
    if (step.empty() && files_->Rename(tmp.c_str(), path_.c_str()) != 0) step = "renaming " + tmp, error = errno;
    if (!step.empty()) {
        // Nothing half-written is left; the file in place is the last one that was whole.
        files_->Unlink(tmp.c_str());
        why = Why(step, error);
        return false;
    }
    // The rename is durable once the folder's entries are on the device too.
    const int dir = files_->Open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    // The new contents are in place by now, yet this counts as a failed write: the store stays
    // dirty and the whole save is repeated until the flush succeeds too.
    if (dir < 0) {
        why = Why("opening the folder " + folder_.string() + " to flush it", errno);
        return false;
    }
    // A file system that cannot flush a folder (EINVAL) gives no better way to do it.
    const bool synced = files_->Sync(dir) == 0 || errno == EINVAL;
    error = errno;
    files_->Close(dir);
    if (!synced) {
        why = Why("flushing the folder " + folder_.string(), error);
        return false;
    }
    return true;
}

// Meant to be called again and again with a steadily growing time. The first call that finds the
// store dirty only sets the due time: at now = 10 the attempt comes at 10 + kRetrySeconds or
// later. A negative retryAt_ means none is planned. An open batch cancels the plan, so the wait
// starts over after it closes.
void PrefStore::RetryIfDue(double now) {
    if (!dirty_ || batchDepth_ > 0) {
        retryAt_ = -1;
        return;
    }
    if (retryAt_ < 0) retryAt_ = now + kRetrySeconds;
    if (now < retryAt_) return;
    // Set before the attempt, so another failure waits the full interval again instead of retrying
    // at each call.
    retryAt_ = now + kRetrySeconds;
    Write();
}

// --- PlayerPrefs --------------------------------------------------------------------

namespace {
class PrefService final : public EngineService {
public:
    // An empty data folder is passed on as an empty path, which gives a store in memory only.
    PrefService() : store(Engine::Current().dataDir.empty() ? fs::path() : fs::path(Engine::Current().dataDir)) {
        retryHook_ = Engine::Current().AddPhaseHook(FramePhase::PlatformEvents,
                                                    [this] { store.RetryIfDue(Time::realtimeSinceStartupAsDouble()); });
    }
    // The hook calls into store through this, so it has to be removed before the members are
    // destroyed.
    ~PrefService() override { Engine::Current().RemovePhaseHook(retryHook_); }
    PrefStore store;

private:
    int retryHook_ = 0;
};
}  // namespace

// Looked up at each call, so the functions below act on the store of whichever engine is current.
PrefStore& PlayerPrefs::Store() { return Engine::Current().Service<PrefService>().store; }
bool PlayerPrefs::HasKey(std::string_view key) { return Store().HasKey(key); }
int PlayerPrefs::GetInt(std::string_view key, int fallback) { return Store().GetInt(key, fallback); }
float PlayerPrefs::GetFloat(std::string_view key, float fallback) { return Store().GetFloat(key, fallback); }
std::string PlayerPrefs::GetString(std::string_view key, std::string_view fallback) {
    return Store().GetString(key, fallback);
}
void PlayerPrefs::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
void PlayerPrefs::SetStrings(std::initializer_list<std::pair<std::string_view, std::string_view>> entries) {
    Store().SetStrings(entries);
}
void PlayerPrefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Store().DeleteAll(); }
void PlayerPrefs::Save() { Store().Save(); }

}  // namespace engine
