#include "engine/store/pref_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <limits>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

PrefStore::PrefStore(fs::path folder, std::string fileName) : folder_(std::move(folder)) {
    if (!folder_.empty()) {
        path_ = folder_ / fileName;
        Open();
    }
}

void PrefStore::Open() {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (!fs::exists(path_, ec)) return;
    std::ifstream in(path_, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    Json json = Json::parse(text, nullptr, false);
    bool damaged = json.is_discarded() || !json.is_object();
    std::map<std::string, Value, std::less<>> loaded;
    if (!damaged) {
        for (auto& [key, v] : json.items()) {
            if (v.is_number_integer() && v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX)
                loaded[key] = static_cast<int>(v.get<int64_t>());
            // A number beyond float's range would load as infinity and be written back
            // as null, which damages the next start's file: the file is damaged now.
            else if (v.is_number_float() && std::fabs(v.get<double>()) <= std::numeric_limits<float>::max())
                loaded[key] = static_cast<float>(v.get<double>());
            else if (v.is_string())
                loaded[key] = v.get<std::string>();
            else
                damaged = true;
        }
    }
    if (!damaged) {
        values_ = std::move(loaded);
        return;
    }
    fs::path aside = path_;
    aside += ".damaged-" + Timestamp();
    for (int n = 1; fs::exists(aside, ec); ++n) {
        aside = path_;
        aside += ".damaged-" + Timestamp() + "-" + std::to_string(n);
    }
    fs::rename(path_, aside, ec);
    quarantined_ = aside;
    Debug::LogError("PlayerPrefs: the preference file " + path_.string() + " is damaged; kept as " + aside.string() +
                    "; starting with an empty store");
}

bool PrefStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int PrefStore::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return fallback;
}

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
        if (it->second == value) return;  // nothing changed: no write
        it->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
    Changed();
}

void PrefStore::Changed() {
    if (batchDepth_ > 0)
        batchChanged_ = true;
    else
        Write();
}

void PrefStore::BeginBatch() { ++batchDepth_; }

void PrefStore::EndBatch() {
    if (batchDepth_ == 0) {
        Debug::LogError("PlayerPrefs: a batch was closed that was never opened");
        return;
    }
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
    return json.dump(1, '\t', false, Json::error_handler_t::replace);
}

void PrefStore::Write() {
    if (path_.empty()) return;
    ++writes_;
    const std::string data = Serialize();
    fs::path tmp = path_;
    tmp += ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool ok = fd >= 0 && WriteAll(fd, data) && ::fsync(fd) == 0;
    if (fd >= 0) ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(tmp.c_str(), path_.c_str()) == 0;
    if (!ok) {
        const std::string why = std::strerror(errno);
        ::unlink(tmp.c_str());
        if (!dirty_) Debug::LogError("PlayerPrefs: could not write " + path_.string() + ": " + why);
        dirty_ = true;
        return;
    }
    SyncFolder(folder_);
    dirty_ = false;
}

// --- PlayerPrefs --------------------------------------------------------------------

namespace {
class PrefService final : public EngineService {
public:
    PrefService() : store(Engine::Current().dataDir.empty() ? fs::path() : fs::path(Engine::Current().dataDir)) {}
    PrefStore store;
};
}  // namespace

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
