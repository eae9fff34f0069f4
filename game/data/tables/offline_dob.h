#pragma once
// One row of the "Offline" sheet. The rate is kept as the sheet's text, a whole
// decimal number, and parsed when used.
#include <string>

namespace Puzzle::Data {

struct OfflineDOB {
    int Lv = 0;
    std::string GemPerMinute;

    std::string ToString() const;
    friend bool operator==(const OfflineDOB&, const OfflineDOB&) = default;
};

}  // namespace Puzzle::Data
