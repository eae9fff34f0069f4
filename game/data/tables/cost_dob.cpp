/*
 * Builds a price row's log text as four newline-ended lines, with the heading and labels in bold
 * tags.
 */
#include "game/data/tables/cost_dob.h"

#include <fmt/format.h>

namespace Puzzle::Data {

std::string CostDOB::ToString() const {
    return "<b>--- Gem Config Level ---</b>\n" + fmt::format("<b>Level:</b> {0}\n", Lv) +
           fmt::format("<b>Base Cost:</b> {0}\n", Cost) +
           fmt::format("<b>Cost Increase Per Unit:</b> {0}\n", IncPerUnit);
}

}  // namespace Puzzle::Data
