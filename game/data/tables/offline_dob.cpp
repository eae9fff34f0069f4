/*
 * Renders one offline row as tagged text, with the rate printed exactly as the sheet spells it.
 */
#include "game/data/tables/offline_dob.h"

#include <fmt/format.h>

namespace Puzzle::Data {

std::string OfflineDOB::ToString() const {
    return "<b>--- Offline config ---</b>\n" + fmt::format("<b>Level:</b> {0}\n", Lv) +
           fmt::format("<b>Earn per minute:</b> {0}\n", GemPerMinute);
}

}  // namespace Puzzle::Data
