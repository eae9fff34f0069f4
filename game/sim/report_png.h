#pragma once
// report.png: the balance curve as a picture, three panels against the level, boss
// levels shaded in each:
//   difficulty  bars of the mean attempts to pass; lines of the first-attempt win rate
//               and of the boss fights' first-attempt win rate (right axis, %);
//   economy     gems earned and spent per level and the unit price (log axis);
//   army        the army's strength at the first Fight, in level-0 units (log axis),
//               and the mean battle length (right axis, seconds).
#include <string>
#include <vector>

#include "game/sim/sim_report.h"

namespace Puzzle::Sim {

// False when the file cannot be written. Without the font the plot has no text.
bool WriteReportPng(const std::string& path, const SimSettings& settings, const std::vector<LevelSummary>& levels);

}  // namespace Puzzle::Sim
