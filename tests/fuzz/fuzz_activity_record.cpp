// The kit's activity record "ZeoPluginsUserActive" read from any text: no crash, and a
// record that loads survives its own save unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/services/startup/user_active_data.h"
#include "tests/fuzz/fuzz_check.h"

using kestrel::fuzz::Check;
using Zeo::MOD::UserActiveData;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kestrel::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto record = UserActiveData::FromJson(text);
    if (!record) return 0;
    const std::string written = record->ToJson();
    auto again = UserActiveData::FromJson(written);
    Check(again.has_value(), "activity record does not read its own save", written);
    Check(again->ToJson() == written, "activity record changes through a save", written);
    Check(again->UserActiveSession == record->UserActiveSession && again->UserActiveDay == record->UserActiveDay,
          "activity counters change through a save", written);
    return 0;
}
