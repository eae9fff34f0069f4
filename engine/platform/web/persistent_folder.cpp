/*
 * Keeps a folder in step with the browser's storage by comparing a text fingerprint of its files
 * with the one taken at the last save. Mount and StartSave only ask the page to begin; the page
 * answers later through kestrel_persistent_loaded and kestrel_persistent_saved. At most one save
 * runs at a time, and changes made meanwhile are folded into one further save. All of it shares
 * the single State behind S().
 */
#include "engine/platform/web/persistent_folder.h"

#include <emscripten.h>

#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/web/page_calls.h"

namespace engine::web {
namespace persistent_detail {

struct State {
    std::string path;
    std::function<void()> ready;
    std::string lastSeen;  // names, sizes and times of the files as last saved
    bool saving = false;
    bool again = false;  // changed while a save ran
    int finished = 0;
};

State& S() {
    static State state;
    return state;
}

// What the folder holds now, as text that changes whenever a file does.
std::string Fingerprint(const std::string& path) {
    std::string out;
    std::error_code ec;
    // The error_code forms do not throw: a folder that cannot be opened gives an empty text, and a
    // failed step ends the walk with what was gathered so far.
    for (std::filesystem::recursive_directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc)) continue;
        const auto size = it->file_size(fileEc);
        const auto time = std::filesystem::last_write_time(it->path(), fileEc).time_since_epoch().count();
        out += it->path().string() + ':' + std::to_string(static_cast<unsigned long long>(size)) + ':' +
               std::to_string(static_cast<long long>(time)) + '\n';
    }
    return out;
}

void StartSave();

}  // namespace persistent_detail
}  // namespace engine::web

extern "C" {

EMSCRIPTEN_KEEPALIVE void kestrel_persistent_loaded(int ok, const char* error) {
    auto& s = engine::web::persistent_detail::S();
    if (!ok)
        engine::Debug::LogError(std::string("Saves: the browser's storage cannot be read (") + error +
                                "); this session starts from nothing and may not be kept");
    // Taken before ready runs, so files which that callback writes count as changes and get saved.
    s.lastSeen = engine::web::persistent_detail::Fingerprint(s.path);
    if (s.ready) {
        // Moved to a local first, so a callback that mounts again cannot replace the function
        // while it runs.
        auto ready = std::move(s.ready);
        ready();
    }
}

EMSCRIPTEN_KEEPALIVE void kestrel_persistent_saved(int ok, const char* error) {
    auto& s = engine::web::persistent_detail::S();
    // Must be cleared before StartSave below, which would otherwise only set again and return.
    s.saving = false;
    ++s.finished;
    if (!ok)
        engine::Debug::LogError(std::string("Saves: the browser did not keep the latest progress (") + error + ")");
    if (s.again) {
        s.again = false;
        engine::web::persistent_detail::StartSave();
    }
}

}  // extern "C"

namespace engine::web {
namespace persistent_detail {

void StartSave() {
    auto& s = S();
    if (s.saving) {
        s.again = true;
        return;
    }
    s.saving = true;
    // Taken before the page starts copying, so a later write differs from it and leads to another
    // save.
    s.lastSeen = Fingerprint(s.path);
    kestrel_web_save();
}

}  // namespace persistent_detail

void PersistentFolder::Mount(const std::string& path, std::function<void()> ready) {
    auto& s = persistent_detail::S();
    s.path = path;
    s.ready = std::move(ready);
    kestrel_web_mount(path.c_str());
}

void PersistentFolder::SaveIfChanged() {
    auto& s = persistent_detail::S();
    if (s.path.empty()) return;
    if (s.saving) {
        // Compared with the state at the start of the running save; several changes during it
        // still cost one more save.
        if (persistent_detail::Fingerprint(s.path) != s.lastSeen) s.again = true;
        return;
    }
    if (persistent_detail::Fingerprint(s.path) != s.lastSeen) persistent_detail::StartSave();
}

void PersistentFolder::SaveNow() {
    // No fingerprint check here: a save is asked for even when nothing changed.
    if (!persistent_detail::S().path.empty()) persistent_detail::StartSave();
}

// Failed saves are counted as well.
int PersistentFolder::savesFinished() { return persistent_detail::S().finished; }

}  // namespace engine::web

extern "C" EMSCRIPTEN_KEEPALIVE void kestrel_persistent_flush() { engine::web::PersistentFolder::SaveNow(); }

// 1 when the browser holds what the folder holds now (no save running, nothing changed).
extern "C" EMSCRIPTEN_KEEPALIVE int kestrel_saves_settled() {
    const auto& s = engine::web::persistent_detail::S();
    return !s.saving && !s.again && engine::web::persistent_detail::Fingerprint(s.path) == s.lastSeen ? 1 : 0;
}
