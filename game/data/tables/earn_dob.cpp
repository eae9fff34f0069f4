/*
 * Builds a three-line text with bold tags, the lose range before the win range; the printed upper
 * bounds are exclusive.
 */
#include "game/data/tables/earn_dob.h"

#include <fmt/format.h>

namespace Puzzle::Data {

std::string EarnDOB::ToString() const {
    return "<b>--- Earn Level " + std::to_string(Lv) + " ---</b>\n" +
           fmt::format("<b>Lose: {0} - {1} </b>\n", LoseMin, LoseMax) +
           fmt::format("<b>Win: {0} - {1} </b>\n", WinMin, WinMax);
}

}  // namespace Puzzle::Data
