/*
 * Draws simulation summaries as two PNG pages, each with three stacked panels that share a
 * horizontal axis of levels. A Panel turns level indexes and values into pixels and draws onto a
 * canvas owned by the page function, which first derives each axis range from the data with
 * NiceStep or LogRange. The canvas has no layers, so call order is stacking order: boss bands
 * first, then axes with their grid, then data, then boss marks. The same range has to go to the
 * axis and to the function that places the values, or the ticks won't match the curves. SavePage
 * finally puts the finished image in place.
 */
#include "game/sim/report_png.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>

#include <fmt/format.h>

#include "game/sim/png_canvas.h"

namespace Puzzle::Sim {
namespace {

constexpr int kWidth = 1600;
constexpr int kPanelHeight = 330;
// The space between panels holds the level labels of the one above, down to 54 pixels below its
// plot, and the title line of the next, 40 pixels above its plot.
constexpr int kPanelGap = 120;
constexpr int kTop = 40;
// The side margins hold the tick labels and the upright axis titles, which AxisTitle places 78
// pixels left and 80 pixels right of the plot.
constexpr double kLeft = 120, kRight = 110;
// 1600 - 120 - 110 = 1370 pixels, shared evenly among the levels.
constexpr double kPlotWidth = kWidth - kLeft - kRight;

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kInk{33, 37, 41};
constexpr Rgb kGrid{226, 230, 234};
constexpr Rgb kBossBand{251, 222, 222};
constexpr Rgb kAttempts{231, 142, 120};
constexpr Rgb kWinRate{41, 98, 180};
constexpr Rgb kBoss{150, 24, 38};
constexpr Rgb kEarned{39, 150, 86};
constexpr Rgb kSpent{52, 62, 80};
constexpr Rgb kPrice{230, 140, 20};
constexpr Rgb kArmy{110, 60, 170};
constexpr Rgb kSeconds{20, 150, 160};

// "1.5K" style for axis labels.
std::string Short(double v) {
    // The size without its sign picks the suffix, so -1500 reads "-1.5K".
    const double a = std::fabs(v);
    if (a >= 1e9) return fmt::format("{:g}B", v / 1e9);
    if (a >= 1e6) return fmt::format("{:g}M", v / 1e6);
    if (a >= 1e3) return fmt::format("{:g}K", v / 1e3);
    return fmt::format("{:g}", v);
}

// A tick step of 1, 2 or 5 times a power of ten giving at most about five ticks.
double NiceStep(double top) {
    if (top <= 0) return 1;
    // For a top of 23, raw is 4.6 and power 1, so the first multiple that reaches it is 5. The
    // callers then round the axis top up to a whole number of steps, here 25.
    const double raw = top / 5;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= raw) return m * power;
    // Reached only if rounding in the logarithm leaves power slightly too small for the loop.
    return 10 * power;
}

// One plot area on a shared canvas. It keeps references to the canvas and the levels, so both must
// outlive it. Several panels may use the same top: WriteCurvePng lays one per player over the
// panel that draws the axes.
class Panel {
public:
    Panel(PngCanvas& canvas, double top, const std::vector<LevelSummary>& levels)
        : c_(canvas), top_(top), levels_(levels) {}

    // The middle of the level's slot, by index and not by level number. With 40 levels a slot is
    // 34.25 pixels, so the first centre is at 137.125.
    double X(size_t i) const { return kLeft + Slot() * (static_cast<double>(i) + 0.5); }
    // An empty list counts as one slot, which avoids a division by zero.
    double Slot() const { return kPlotWidth / static_cast<double>(std::max<size_t>(levels_.size(), 1)); }
    double Bottom() const { return top_ + kPanelHeight; }
    // Value to pixel, on a linear axis from 0 to `top`.
    double Linear(double v, double top) const { return Bottom() - kPanelHeight * std::clamp(v / top, 0.0, 1.0); }
    // On a log axis from 10^lo to 10^hi.
    double Log(double v, double lo, double hi) const {
        // The lower bound keeps the logarithm finite for zero, and hi must be greater than lo.
        // With lo 2 and hi 4, a value of 1000 gives t = 0.5, halfway up the panel.
        const double t = (std::log10(std::max(v, 1e-9)) - lo) / (hi - lo);
        return Bottom() - kPanelHeight * std::clamp(t, 0.0, 1.0);
    }

    void Title(const std::string& text) { c_.Text(kLeft, top_ - 40, text, 26, kInk); }

    // The bands are opaque, so they have to come before the grid and the data or they would cover
    // them.
    void BossBands() {
        for (size_t i = 0; i < levels_.size(); ++i)
            if (levels_[i].boss) c_.FillRect(X(i) - Slot() / 2, top_, X(i) + Slot() / 2, Bottom(), kBossBand);
    }

    void LevelAxis() {
        c_.Line(kLeft, Bottom(), kLeft + kPlotWidth, Bottom(), kInk, 1.5);
        const size_t n = levels_.size();
        // Thins the labels out as the slots get narrower.
        const int step = n <= 20 ? 1 : n <= 50 ? 5 : 10;
        for (size_t i = 0; i < n; ++i) {
            const int level = levels_[i].level;
            // The test is on the level number, so labels fall on round levels wherever the range
            // starts; the first level is labelled as well. Levels 3 to 40 make 38 entries and a
            // step of 5: 3, 5, 10 and so on up to 40.
            if (level % step != 0 && i != 0) continue;
            c_.Line(X(i), Bottom(), X(i), Bottom() + 6, kInk, 1.5);
            c_.Text(X(i), Bottom() + 26, std::to_string(level), 17, kInk, PngCanvas::Align::Centre);
        }
        c_.Text(kLeft + kPlotWidth / 2, Bottom() + 54, "level", 19, kInk, PngCanvas::Align::Centre);
    }

    // A linear axis on the left (or right) from 0 to `top` with grid lines from the left one.
    void LinearAxis(double top, double step, bool right, const std::string& title,
                    const std::function<std::string(double)>& label) {
        const double x = right ? kLeft + kPlotWidth : kLeft;
        c_.Line(x, top_, x, Bottom(), kInk, 1.5);
        // The small allowance keeps the last tick when repeated adding overshoots top by a
        // rounding error. The step must be positive for the loop to end.
        for (double v = 0; v <= top + step * 1e-6; v += step) {
            const double y = Linear(v, top);
            // A right axis draws only its own ticks, so a panel with two scales has a single grid.
            if (!right) c_.Line(kLeft, y, kLeft + kPlotWidth, y, kGrid, 1);
            c_.Line(x, y, right ? x + 6 : x - 6, y, kInk, 1.5);
            // The text is placed by its baseline, so 6 pixels down brings the label about level
            // with its tick.
            c_.Text(right ? x + 10 : x - 10, y + 6, label(v), 16, kInk,
                    right ? PngCanvas::Align::Left : PngCanvas::Align::Right);
        }
        AxisTitle(right, title);
    }

    // One tick per power of ten. Both ends are whole exponents as LogRange returns them, not
    // values, and must be the pair given to Log for the data.
    void LogAxis(double lo, double hi, const std::string& title) {
        c_.Line(kLeft, top_, kLeft, Bottom(), kInk, 1.5);
        for (double p = lo; p <= hi + 1e-9; p += 1) {
            const double y = Log(std::pow(10.0, p), lo, hi);
            c_.Line(kLeft, y, kLeft + kPlotWidth, y, kGrid, 1);
            c_.Line(kLeft, y, kLeft - 6, y, kInk, 1.5);
            c_.Text(kLeft - 10, y + 6, Short(std::pow(10.0, p)), 16, kInk, PngCanvas::Align::Right);
        }
        AxisTitle(false, title);
    }

    // Each bar fills 70% of its slot and rises from the axis; Linear clamps a value above top to
    // the panel's upper edge.
    void Bars(const std::function<double(const LevelSummary&)>& value, double top, Rgb colour) {
        for (size_t i = 0; i < levels_.size(); ++i) {
            const double v = value(levels_[i]);
            if (v <= 0) continue;
            c_.FillRect(X(i) - Slot() * 0.35, Linear(v, top), X(i) + Slot() * 0.35, Bottom(), colour);
        }
    }

    // A line through the levels that have a value; gaps where they have none.
    void Series(const std::function<std::optional<double>(const LevelSummary&)>& value,
                const std::function<double(double)>& toY, Rgb colour, double thickness, bool dots) {
        bool joined = false;  // the previous level had a value
        double lastX = 0, lastY = 0;
        for (size_t i = 0; i < levels_.size(); ++i) {
            const auto v = value(levels_[i]);
            if (!v) {
                // Forgetting the previous point keeps the next value from being joined across the
                // gap.
                joined = false;
                continue;
            }
            const double x = X(i), y = toY(*v);
            // Needs two neighbouring values, so with dots off a level between two gaps leaves no
            // mark.
            if (joined) c_.Line(lastX, lastY, x, y, colour, thickness);
            if (dots) c_.Dot(x, y, thickness + 1.5, colour);
            joined = true;
            lastX = x;
            lastY = y;
        }
    }

    // A diamond on each boss level that was fought, at its first-attempt wins (`toY`
    // places a rate from 0 to 1).
    void BossMarks(const std::function<double(double)>& toY) {
        for (size_t i = 0; i < levels_.size(); ++i) {
            // A boss level without fights has no rate to show, and a mark for it would read as a
            // result.
            if (!levels_[i].boss || levels_[i].bossRunsFought <= 0) continue;
            const double x = X(i), y = toY(levels_[i].bossFirstAttemptWinRate);
            // Four strokes join the points 8 pixels from the centre, leaving the middle open so
            // that the curve shows through.
            c_.Line(x - 8, y, x, y - 8, kBoss, 3);
            c_.Line(x, y - 8, x + 8, y, kBoss, 3);
            c_.Line(x + 8, y, x, y + 8, kBoss, 3);
            c_.Line(x, y + 8, x - 8, y, kBoss, 3);
        }
    }

    // Legend entries from the right end of the title line leftwards.
    void Legend(const std::vector<std::pair<std::string, Rgb>>& entries) {
        double x = kLeft + kPlotWidth;
        // Goes through the entries backwards because each is placed left of the one before; on the
        // page they read in the order given.
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            // A text 100 pixels wide starts at 1390, its swatch spans 1364 to 1382, and the next
            // text ends at 1340. Without a font the width is 0 and the swatches still stand 50
            // pixels apart.
            const double w = c_.TextWidth(it->first, 18);
            x -= w;
            c_.Text(x, top_ - 40, it->first, 18, kInk);
            c_.FillRect(x - 26, top_ - 54, x - 8, top_ - 36, it->second);
            x -= 50;
        }
    }

private:
    void AxisTitle(bool right, const std::string& title) {
        const double x = right ? kLeft + kPlotWidth + 80 : kLeft - 78;
        c_.Text(x, top_ + kPanelHeight / 2.0, title, 18, kInk, PngCanvas::Align::Centre, true);
    }

    PngCanvas& c_;
    double top_;
    // A reference, not a copy: the caller's list must stay in place while the panel draws.
    const std::vector<LevelSummary>& levels_;
};

// The page's title line, with the key of the boss band at its right end.
void PageHeading(PngCanvas& c, const std::string& title) {
    c.Text(kLeft, 42, title, 30, kInk);
    c.FillRect(kLeft + kPlotWidth - 160, 22, kLeft + kPlotWidth - 140, 42, kBossBand);
    c.Text(kLeft + kPlotWidth - 132, 40, "boss level", 18, kInk);
}

// Writes the page beside `path`, then moves it there: a reader never sees half a file.
bool SavePage(PngCanvas& c, const std::string& path) {
    const std::string temp = path + ".tmp";
    // When writing fails, an earlier picture at path is left untouched.
    if (!c.Save(temp)) return false;
    std::error_code ec;
    // The temporary name is in the same directory, so the move stays within one file system. The
    // error_code overload reports failure through the return value instead of throwing.
    std::filesystem::rename(temp, path, ec);
    return !ec;
}

// Zero and negative values have no place on a log axis, so they become gaps in Series.
std::optional<double> Positive(double v) { return v > 0 ? std::optional<double>(v) : std::nullopt; }

// Powers of ten that hold every positive value of the series.
std::pair<double, double> LogRange(const std::vector<LevelSummary>& levels,
                                   const std::vector<std::function<double(const LevelSummary&)>>& series) {
    // Starting values that any realistic positive value replaces; hi still at 0 afterwards means
    // that none was found.
    double lo = 1e18, hi = 0;
    for (const LevelSummary& s : levels)
        for (const auto& f : series)
            if (const double v = f(s); v > 0) {
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
    if (hi <= 0) return {0, 1};
    // Returns exponents, not values: a series from 30 to 4500 gives 1 and 4, an axis from 10 to
    // 10000.
    const double a = std::floor(std::log10(lo)), b = std::ceil(std::log10(hi));
    // At least one decade, because Log divides by the width. A series that is 100 throughout would
    // otherwise give 2 and 2.
    return {a, std::max(b, a + 1)};
}

}  // namespace

// Draws the three panels from top to bottom on one canvas. An empty list still gives a page, with
// axes at their fallback ranges and no data.
bool WriteReportPng(const std::string& path, const SimSettings& settings, const std::vector<LevelSummary>& levels) {
    const int height = kTop + 3 * kPanelHeight + 3 * kPanelGap + 80;  // room for the last level axis
    PngCanvas c(kWidth, height, kWhite);
    PageHeading(c, fmt::format("Balance curve: levels {}..{}, {} runs, {} policy, seed {}", settings.firstLevel,
                               settings.lastLevel, settings.runs, settings.policy, settings.seed));

    // Difficulty.
    Panel d(c, kTop + kPanelGap, levels);
    // Starting at 1 keeps the axis usable when there are no levels or no attempts.
    double most = 1;
    for (const LevelSummary& s : levels) most = std::max(most, s.attemptsToPass);
    // Attempts are counted in whole steps. A largest mean of 3.2 gives step 1 and top 4; one of 12
    // gives step 5 and top 15.
    const double step = std::max(1.0, NiceStep(most));
    const double top = std::ceil(most / step) * step;
    d.Title("Difficulty");
    d.Legend({{"attempts to pass", kAttempts}, {"first-attempt wins", kWinRate}, {"boss: first-attempt wins", kBoss}});
    d.BossBands();
    d.LinearAxis(top, step, false, "attempts to pass (mean)", [](double v) { return fmt::format("{:g}", v); });
    d.LinearAxis(1.0, 0.25, true, "first-attempt wins", [](double v) { return fmt::format("{:g}%", v * 100); });
    d.Bars([](const LevelSummary& s) { return s.attemptsToPass; }, top, kAttempts);
    // Win rates use the right axis, 0 to 1, while the bars use 0 to top on the left; the two
    // scales share the same pixels.
    auto rate = [&d](double v) { return d.Linear(v, 1.0); };
    d.Series(
        [](const LevelSummary& s) {
            // A level that no run played becomes a gap, while a played level with no wins keeps
            // its point at the bottom.
            return s.runsPlayed > 0 ? std::optional<double>(s.firstAttemptWinRate) : std::nullopt;
        },
        rate, kWinRate, 2.5, levels.size() <= 40);
    d.BossMarks(rate);
    d.LevelAxis();

    // Economy.
    Panel e(c, kTop + 2 * kPanelGap + kPanelHeight, levels);
    // One range for all three series, so that earnings, spending and price can be compared on the
    // same axis.
    const auto [elo, ehi] = LogRange(
        levels, {[](const LevelSummary& s) { return s.gemsEarned; }, [](const LevelSummary& s) { return s.gemsSpent; },
                 [](const LevelSummary& s) { return s.unitPrice; }});
    e.Title("Economy");
    e.Legend({{"gems earned", kEarned}, {"gems spent", kSpent}, {"unit price", kPrice}});
    e.BossBands();
    e.LogAxis(elo, ehi, "gems per level");
    // The bounds are copied into named captures because C++17 lambdas cannot capture structured
    // bindings directly.
    auto gems = [&e, lo = elo, hi = ehi](double v) { return e.Log(v, lo, hi); };
    // Earnings are drawn last and so stay on top where the curves cross.
    e.Series([](const LevelSummary& s) { return Positive(s.unitPrice); }, gems, kPrice, 2, false);
    e.Series([](const LevelSummary& s) { return Positive(s.gemsSpent); }, gems, kSpent, 2, false);
    e.Series([](const LevelSummary& s) { return Positive(s.gemsEarned); }, gems, kEarned, 2.5, false);
    e.LevelAxis();

    // Army.
    Panel a(c, kTop + 3 * kPanelGap + 2 * kPanelHeight, levels);
    const auto [alo, ahi] = LogRange(levels, {[](const LevelSummary& s) { return s.armyStrength; }});
    // The axis reaches at least 10 seconds, so very short battles don't fill the panel.
    double longest = 10;
    for (const LevelSummary& s : levels) longest = std::max(longest, s.battleSeconds);
    const double secondsStep = NiceStep(longest);
    const double secondsTop = std::ceil(longest / secondsStep) * secondsStep;
    a.Title("Army and battles");
    a.Legend({{"army strength", kArmy}, {"battle length", kSeconds}});
    a.BossBands();
    a.LogAxis(alo, ahi, "strength (level-0 units)");
    // The grid belongs to the log axis on the left; the seconds on the right have ticks alone.
    a.LinearAxis(secondsTop, secondsStep, true, "battle length (s)", [](double v) { return fmt::format("{:g}", v); });
    a.Series([](const LevelSummary& s) { return Positive(s.battleSeconds); },
             [&a, secondsTop](double v) { return a.Linear(v, secondsTop); }, kSeconds, 2, false);
    a.Series([](const LevelSummary& s) { return Positive(s.armyStrength); },
             [&a, lo = alo, hi = ahi](double v) { return a.Log(v, lo, hi); }, kArmy, 2.5, false);
    a.LevelAxis();

    return SavePage(c, path);
}

// The frugal list sets the frame: its levels give the slots, boss bands, boss marks and level
// labels of each panel, and the unit price curve is its own. The other players add just their
// curves.
bool WriteCurvePng(const std::string& path, const SimSettings& settings, const std::vector<LevelSummary>& frugal,
                   const std::vector<LevelSummary>& engaged, const std::vector<LevelSummary>& casual) {
    constexpr Rgb kFrugal{41, 98, 180};
    constexpr Rgb kEngaged{39, 150, 86};
    constexpr Rgb kCasual{230, 140, 20};
    constexpr Rgb kBand{232, 240, 250};
    const int height = kTop + 3 * kPanelHeight + 3 * kPanelGap + 80;
    PngCanvas c(kWidth, height, kWhite);
    PageHeading(c, fmt::format("The curve by player: levels {}..{}, seed {}, tables {}", settings.firstLevel,
                               settings.lastLevel, settings.seed, settings.tables));
    // Points at the caller's lists, which outlive the drawing.
    struct Player {
        const char* name;
        const std::vector<LevelSummary>* levels;
        Rgb colour;
    };
    std::vector<Player> players;
    // Slots go by index, so a list of another length would not line up with the frugal axis and is
    // left out, as is an empty one. If the frugal list is empty, no player remains.
    for (const Player& p : {Player{"frugal", &frugal, kFrugal}, Player{"engaged", &engaged, kEngaged},
                            Player{"casual", &casual, kCasual}})
        if (!p.levels->empty() && p.levels->size() == frugal.size()) players.push_back(p);
    std::vector<std::pair<std::string, Rgb>> legend;
    legend.reserve(players.size());
    for (const Player& p : players) legend.emplace_back(p.name, p.colour);
    const bool dots = frugal.size() <= 40;

    // Difficulty: the block band of ordinary levels, each player's first-attempt wins.
    Panel d(c, kTop + kPanelGap, frugal);
    d.Title("Difficulty: first-attempt wins");
    auto difficultyLegend = legend;
    difficultyLegend.emplace_back("frugal boss fights", kBoss);
    d.Legend(difficultyLegend);
    d.BossBands();
    auto rate = [&d](double v) { return d.Linear(v, 1.0); };
    // The band is opaque: it goes over the boss shading but under the grid and curves, so it must
    // stay between BossBands and LinearAxis.
    c.FillRect(kLeft, rate(0.9), kLeft + kPlotWidth, rate(0.55), kBand);
    d.LinearAxis(1.0, 0.25, false, "first-attempt wins", [](double v) { return fmt::format("{:g}%", v * 100); });
    for (const Player& p : players) {
        // A second panel at the same top, bound to this player's levels. The positions still come
        // from rate, which uses d; that works because both have the same height and place.
        Panel line(c, kTop + kPanelGap, *p.levels);
        line.Series(
            [](const LevelSummary& s) {
                return s.runsPlayed > 0 ? std::optional<double>(s.firstAttemptWinRate) : std::nullopt;
            },
            rate, p.colour, 2.5, dots);
    }
    d.BossMarks(rate);
    d.LevelAxis();

    // Economy.
    Panel e(c, kTop + 2 * kPanelGap + kPanelHeight, frugal);
    std::vector<std::function<double(const LevelSummary&)>> values{[](const LevelSummary& s) { return s.gemsEarned; },
                                                                   [](const LevelSummary& s) { return s.unitPrice; }};
    double lo = 1e18, hi = 0;
    for (const Player& p : players) {
        // The results are exponents already rounded to whole decades, so the smallest and largest
        // of them span all the players.
        const auto [a, b] = LogRange(*p.levels, values);
        lo = std::min(lo, a);
        hi = std::max(hi, b);
    }
    // Without players lo is still 1e18 and hi 0; this falls back to an axis from 1 to 10.
    if (hi <= lo) lo = 0, hi = 1;
    e.Title("Economy: gems earned per level");
    auto economyLegend = legend;
    economyLegend.emplace_back("unit price (frugal)", kSpent);
    e.Legend(economyLegend);
    e.BossBands();
    e.LogAxis(lo, hi, "gems per level");
    auto gems = [&e, lo, hi](double v) { return e.Log(v, lo, hi); };
    // The price goes in first so that the players' curves lie over it.
    e.Series([](const LevelSummary& s) { return Positive(s.unitPrice); }, gems, kSpent, 2, false);
    for (const Player& p : players) {
        Panel line(c, kTop + 2 * kPanelGap + kPanelHeight, *p.levels);
        line.Series([](const LevelSummary& s) { return Positive(s.gemsEarned); }, gems, p.colour, 2.5, false);
    }
    e.LevelAxis();

    // Battle lengths.
    Panel b(c, kTop + 3 * kPanelGap + 2 * kPanelHeight, frugal);
    // A minimum of 50 gives step 10 and top 50, which keeps the whole band from 10 to 45 seconds
    // on the axis.
    double longest = 50;
    // The longest battle of all the players sets one scale, so that their curves can be compared.
    for (const Player& p : players)
        for (const LevelSummary& s : *p.levels) longest = std::max(longest, s.battleSeconds);
    const double step = NiceStep(longest);
    const double top = std::ceil(longest / step) * step;
    b.Title("Battle length (mean per level)");
    b.Legend(legend);
    b.BossBands();
    auto seconds = [&b, top](double v) { return b.Linear(v, top); };
    // Drawn after the boss bands and before the axis, like the band in the first panel, so the
    // grid stays visible.
    c.FillRect(kLeft, seconds(45), kLeft + kPlotWidth, seconds(10), kBand);
    b.LinearAxis(top, step, false, "seconds", [](double v) { return fmt::format("{:g}", v); });
    for (const Player& p : players) {
        Panel line(c, kTop + 3 * kPanelGap + 2 * kPanelHeight, *p.levels);
        line.Series([](const LevelSummary& s) { return Positive(s.battleSeconds); }, seconds, p.colour, 2.5, dots);
    }
    b.LevelAxis();

    return SavePage(c, path);
}

}  // namespace Puzzle::Sim
