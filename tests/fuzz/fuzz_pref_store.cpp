// A damaged preference file opened by engine::PrefStore. Whatever the file holds, the
// store loads what it can read, keeps a copy of a damaged file, and writes back what it
// holds so that the next start loads the same values (a value the store accepts but
// cannot write back would damage the file for the next start).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/store/pref_store.h"
#include "tests/fuzz/fuzz_check.h"

namespace fs = std::filesystem;
using engine::PrefStore;
using kestrel::fuzz::Check;

namespace {

fs::path Folder() {
    static const fs::path folder = [] {
        std::error_code ec;
        fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        return base / ("kestrel-fuzz-prefs-" + std::to_string(::getpid()));
    }();
    return folder;
}

void Reset() {
    std::error_code ec;
    fs::remove_all(Folder(), ec);
    fs::create_directories(Folder(), ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kestrel::fuzz::QuietLog();
    // libFuzzer ends a bounded run through exit(); the folder goes with it. (Folder()'s
    // path is made first, so that it outlives the handler.)
    (void)Folder();
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(Folder(), ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reset();
    {
        std::ofstream out(Folder() / "prefs.json", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    PrefStore first(Folder());
    if (!first.quarantined().empty()) Check(fs::exists(first.quarantined()), "the damaged file was not kept");
    // Any write replaces the file with the store's own form.
    first.SetString("fuzz.marker", "written");
    Check(!first.lastWriteFailed(), "the store could not write its folder");
    PrefStore second(Folder());
    Check(second.quarantined().empty(), "the store's own file reads as damaged", first.Serialize());
    Check(second.values() == first.values(), "values change through a write and reopen", first.Serialize());
    return 0;
}
