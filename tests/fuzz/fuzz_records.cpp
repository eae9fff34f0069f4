// The three stored records read from any text: no crash, and whatever loads writes back
// to a text that reads as the same record (a record that cannot survive its own save
// would lose data on the next start).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/data/records/record_json.h"
#include "tests/fuzz/fuzz_check.h"

using kestrel::fuzz::Check;
using Puzzle::Data::RecordJson;

namespace {

template <class Read>
void RoundTrip(std::string_view text, Read read, const char* what) {
    auto first = read(text);
    if (!first) return;
    const std::string written = RecordJson::Write(*first);
    auto second = read(written);
    Check(second.ok(), what, written);
    Check(RecordJson::Write(*second) == written, what, written);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kestrel::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    RoundTrip(
        text, [](std::string_view t) { return RecordJson::ReadUserData(t); }, "UserData round trip");
    RoundTrip(
        text, [](std::string_view t) { return RecordJson::ReadSettingData(t); }, "SettingData round trip");
    RoundTrip(
        text, [](std::string_view t) { return RecordJson::ReadSaveGameData(t); }, "SaveGameData round trip");
    return 0;
}
