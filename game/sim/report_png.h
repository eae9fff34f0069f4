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

// curve.png of `kestrel sim --check`: the three players side by side, three panels
// against the level: difficulty (first-attempt wins of each player, the frugal
// player's boss fights, the band the curve aims at), economy (gems earned per level by
// each player, the unit price) and battle lengths (each player's mean, the band).
// A player without runs is left out.
bool WriteCurvePng(const std::string& path, const SimSettings& settings, const std::vector<LevelSummary>& frugal,
                   const std::vector<LevelSummary>& engaged, const std::vector<LevelSummary>& casual);

}  // namespace Puzzle::Sim
