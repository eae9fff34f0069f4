/*
 * Turns run results into a report folder and reads such a report back. WriteReport drives the
 * writing: Summarize folds the runs into one LevelSummary per level, and the JSON, CSV, SVG and
 * PNG forms are all made from those summaries. The JSON also carries each run's full result.
 * ReadReportJson rebuilds the settings and runs from it but not the summaries, so a merge works
 * them out afresh from the joined runs. The keys ReportJson writes and ReadReportJson reads have
 * to change together.
 */
#include "game/sim/sim_report.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "engine/content/resources.h"
#include "game/sim/report_png.h"

namespace Puzzle::Sim {
namespace {

// Gives 0 instead of dividing by zero when nothing was counted. A rate of 0 can therefore also
// mean that no run got there; the run counts beside it tell the two apart.
double Ratio(double part, int whole) { return whole > 0 ? part / whole : 0.0; }

// Replaces the file in one step: the text goes to a temporary name and is renamed only once it is
// written, so a failed write leaves an earlier report file as it was. Binary mode keeps the bytes
// as given.
bool WriteFile(const std::filesystem::path& path, const std::string& text) {
    const std::filesystem::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text;
        // A write error may show only when the buffer is flushed, and the destructor could not
        // report it. The end of this block closes the file before the rename.
        if (!out.flush()) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    return !ec;
}

// One bar chart panel: a series per colour, side by side per level.
struct Series {
    std::string name;
    std::string colour;
    // One value per level, in the order of the levels given to Panel; a missing one is drawn as 0.
    std::vector<double> values;
};

// Returns one SVG group, moved down by top, so the coordinates inside are relative to the panel.
// Title and series names go into the markup unescaped and must not hold characters such as < or &.
std::string Panel(const std::string& title, const std::vector<LevelSummary>& levels, const std::vector<Series>& series,
                  double top) {
    constexpr double kWidth = 800, kHeight = 300, kLeft = 60, kBottom = 40, kTop = 30;
    // Leaves a plot area of 800 - 60 - 20 = 720 by 300 - 40 - 30 = 230.
    const double plotW = kWidth - kLeft - 20, plotH = kHeight - kBottom - kTop;
    // The largest value of all series sets one common scale, so bars of different colours can be
    // compared. If nothing is above 0 the scale becomes 1, which avoids a division by zero below.
    double most = 0;
    for (const Series& s : series)
        for (double v : s.values) most = std::max(most, v);
    if (most <= 0) most = 1;
    std::string svg = fmt::format("<g transform=\"translate(0,{})\">\n", top);
    svg += fmt::format("<text x=\"{}\" y=\"20\" font-size=\"16\">{}</text>\n", kLeft, title);
    svg += fmt::format("<line x1=\"{0}\" y1=\"{1}\" x2=\"{0}\" y2=\"{2}\" stroke=\"black\"/>\n", kLeft, kTop,
                       kTop + plotH);
    svg += fmt::format("<line x1=\"{0}\" y1=\"{1}\" x2=\"{2}\" y2=\"{1}\" stroke=\"black\"/>\n", kLeft, kTop + plotH,
                       kLeft + plotW);
    svg += fmt::format("<text x=\"{}\" y=\"{}\" font-size=\"11\" text-anchor=\"end\">{:.4g}</text>\n", kLeft - 4,
                       kTop + 10, most);
    // Each level gets an equal slot, of which the bars share 80 percent, leaving a tenth free on
    // either side. 10 levels and 2 series give slots of 72 and bars 28.8 wide.
    const double slot = levels.empty() ? plotW : plotW / static_cast<double>(levels.size());
    const double bar = slot * 0.8 / static_cast<double>(std::max<size_t>(series.size(), 1));
    for (size_t i = 0; i < levels.size(); ++i) {
        const double x0 = kLeft + slot * static_cast<double>(i) + slot * 0.1;
        // Boss levels stand on a shaded band, their number in red.
        if (levels[i].boss)
            svg += fmt::format("<rect x=\"{:.1f}\" y=\"{}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"#fbdede\"/>\n",
                               x0 - slot * 0.1, kTop, slot, plotH);
        // The bars follow the shaded band because SVG paints later elements over earlier ones.
        for (size_t k = 0; k < series.size(); ++k) {
            const double v = i < series[k].values.size() ? series[k].values[i] : 0;
            // SVG's y axis points down, so a bar starts at the baseline minus its height: a value
            // of half the maximum is 115 high and starts at 30 + 230 - 115 = 145.
            const double h = plotH * v / most;
            svg += fmt::format("<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"{}\"/>\n",
                               x0 + bar * static_cast<double>(k), kTop + plotH - h, bar, h, series[k].colour);
        }
        svg += fmt::format("<text x=\"{:.1f}\" y=\"{}\" font-size=\"11\" text-anchor=\"middle\"{}>{}</text>\n",
                           x0 + slot * 0.4, kTop + plotH + 15,
                           levels[i].boss ? " fill=\"#961826\" font-weight=\"bold\"" : "", levels[i].level);
    }
    for (size_t k = 0; k < series.size(); ++k) {
        // Legend entries start at x = 600 and 700, which leaves room for two; a third would start
        // at the right edge of the panel.
        const double lx = kWidth - 200 + 100 * static_cast<double>(k);
        svg += fmt::format("<rect x=\"{}\" y=\"8\" width=\"12\" height=\"12\" fill=\"{}\"/>", lx, series[k].colour);
        svg += fmt::format("<text x=\"{}\" y=\"19\" font-size=\"12\">{}</text>\n", lx + 16, series[k].name);
    }
    svg += fmt::format("<text x=\"{}\" y=\"{}\" font-size=\"12\" text-anchor=\"middle\">level</text>\n",
                       kLeft + plotW / 2, kHeight - 5);
    svg += "</g>\n";
    return svg;
}

}  // namespace

// Gives one row for each level of the range, also for levels no run reached. Fields such as
// gemsEarned hold a sum while the runs are gone through and become a mean only in the block after
// that loop, so they must not be read as means before it.
std::vector<LevelSummary> Summarize(const std::vector<RunResult>& runs, int firstLevel, int lastLevel) {
    std::vector<LevelSummary> out;
    for (int level = firstLevel; level <= lastLevel; ++level) {
        LevelSummary s;
        s.level = level;
        double firstWins = 0, attemptsPassed = 0, seconds = 0;
        int battles = 0;
        double bossWins = 0, bossFirstWins = 0, bossSeconds = 0;
        int bossBattles = 0;
        for (const RunResult& run : runs) {
            // Counted before the lookup, so a run that got stuck at a level still counts there if
            // it has no record of it.
            if (run.stuck && run.stuckAtLevel == level) ++s.stuckRuns;
            auto it = run.levels.find(level);
            if (it == run.levels.end()) continue;
            const LevelRecord& r = it->second;
            // One run that met the level as a boss level is enough to mark the row.
            s.boss = s.boss || r.boss;
            // Stands before the test on attempts, so a record with boss attempts alone still
            // enters the boss figures, though not runsPlayed.
            if (r.bossAttempts > 0) {
                ++s.bossRunsFought;
                if (r.bossWon) ++bossWins;
                if (r.bossFirstAttemptWon) ++bossFirstWins;
                s.bossAttempts += r.bossAttempts;
                bossBattles += r.bossAttempts;
                bossSeconds += r.bossBattleSeconds;
                s.bossGemsEarned += static_cast<double>(r.bossGemsEarned);
                s.bossArmyStrength += r.bossArmyStrength;
            }
            // A record without attempts would only pull the averages towards 0.
            if (r.attempts == 0) continue;
            ++s.runsPlayed;
            if (r.firstAttemptWon) ++firstWins;
            if (r.passed) {
                ++s.runsPassed;
                // Only runs that passed enter attemptsToPass. If two runs pass after 1 and 4
                // attempts and a third gives up after 20, the mean is 2.5, while mostAttempts
                // shows the 20.
                attemptsPassed += r.attempts;
            }
            s.mostAttempts = std::max(s.mostAttempts, r.attempts);
            seconds += r.battleSeconds;
            battles += r.attempts;
            // runsPlayed was raised just above, so 1 marks the first run counted. Its value is
            // taken as it is, because a minimum against the row's initial value could give a
            // length no battle had.
            s.shortestBattle = s.runsPlayed == 1 ? r.shortestBattle : std::min(s.shortestBattle, r.shortestBattle);
            s.longestBattle = std::max(s.longestBattle, r.longestBattle);
            s.gemsEarned += static_cast<double>(r.gemsEarned);
            s.gemsSpent += static_cast<double>(r.gemsSpent);
            s.unitPrice += static_cast<double>(r.unitPrice);
            s.armyStrength += r.armyStrength;
            s.highestUnitLevel += r.highestUnitLevel;
            s.videosWatched += r.videosWatched;
        }
        s.firstAttemptWinRate = Ratio(firstWins, s.runsPlayed);
        s.attemptsToPass = Ratio(attemptsPassed, s.runsPassed);
        // Averaged over battles, not runs: 3 battles of 90 seconds in total and 1 of 10 give 100 /
        // 4 = 25 seconds, where a mean of the two runs' means would give 20.
        s.battleSeconds = Ratio(seconds, battles);
        s.gemsEarned = Ratio(s.gemsEarned, s.runsPlayed);
        s.gemsSpent = Ratio(s.gemsSpent, s.runsPlayed);
        s.unitPrice = Ratio(s.unitPrice, s.runsPlayed);
        s.armyStrength = Ratio(s.armyStrength, s.runsPlayed);
        s.highestUnitLevel = Ratio(s.highestUnitLevel, s.runsPlayed);
        s.videosWatched = Ratio(s.videosWatched, s.runsPlayed);
        // The boss figures are divided by the runs that fought the boss, which may be fewer than
        // the runs that played the level.
        s.bossWinRate = Ratio(bossWins, s.bossRunsFought);
        s.bossFirstAttemptWinRate = Ratio(bossFirstWins, s.bossRunsFought);
        s.bossAttempts = Ratio(s.bossAttempts, s.bossRunsFought);
        s.bossBattleSeconds = Ratio(bossSeconds, bossBattles);
        s.bossGemsEarned = Ratio(s.bossGemsEarned, s.bossRunsFought);
        s.bossArmyStrength = Ratio(s.bossArmyStrength, s.bossRunsFought);
        out.push_back(s);
    }
    return out;
}

// The header's 24 names have to match the two format calls below in order and number: 16 values in
// the first and 8 in the second.
std::string ReportCsv(const std::vector<LevelSummary>& levels) {
    std::string csv =
        "level,runs_played,runs_passed,first_attempt_win_rate,attempts_to_pass,most_attempts,battle_seconds,"
        "shortest_battle,longest_battle,gems_earned,gems_spent,unit_price,army_strength,highest_unit_level,"
        "videos_watched,stuck_runs,boss,boss_runs_fought,boss_win_rate,boss_first_attempt_win_rate,boss_attempts,"
        "boss_battle_seconds,boss_gems_earned,boss_army_strength\n";
    for (const LevelSummary& s : levels) {
        csv +=
            fmt::format("{},{},{},{:.3f},{:.2f},{},{:.2f},{:.2f},{:.2f},{:.1f},{:.1f},{:.1f},{:.1f},{:.2f},{:.2f},{},",
                        s.level, s.runsPlayed, s.runsPassed, s.firstAttemptWinRate, s.attemptsToPass, s.mostAttempts,
                        s.battleSeconds, s.shortestBattle, s.longestBattle, s.gemsEarned, s.gemsSpent, s.unitPrice,
                        s.armyStrength, s.highestUnitLevel, s.videosWatched, s.stuckRuns);
        // Continues the row, which is why the format above ends in a comma. The boss columns are
        // filled for ordinary levels as well, so each row has the same number of fields.
        csv += fmt::format("{},{},{:.3f},{:.3f},{:.2f},{:.2f},{:.1f},{:.1f}\n", s.boss ? 1 : 0, s.bossRunsFought,
                           s.bossWinRate, s.bossFirstAttemptWinRate, s.bossAttempts, s.bossBattleSeconds,
                           s.bossGemsEarned, s.bossArmyStrength);
    }
    return csv;
}

nlohmann::json ReportJson(const SimSettings& settings, const std::vector<LevelSummary>& levels,
                          const std::vector<RunResult>& runs) {
    nlohmann::json perLevel = nlohmann::json::array();
    for (const LevelSummary& s : levels) {
        nlohmann::json level = {{"level", s.level},
                                {"runsPlayed", s.runsPlayed},
                                {"runsPassed", s.runsPassed},
                                {"firstAttemptWinRate", s.firstAttemptWinRate},
                                {"attemptsToPass", s.attemptsToPass},
                                {"mostAttempts", s.mostAttempts},
                                {"battleSeconds", s.battleSeconds},
                                {"shortestBattle", s.shortestBattle},
                                {"longestBattle", s.longestBattle},
                                {"gemsEarned", s.gemsEarned},
                                {"gemsSpent", s.gemsSpent},
                                {"unitPrice", s.unitPrice},
                                {"armyStrength", s.armyStrength},
                                {"highestUnitLevel", s.highestUnitLevel},
                                {"videosWatched", s.videosWatched},
                                {"stuckRuns", s.stuckRuns},
                                {"boss", s.boss}};
        // Only boss levels get this object, whereas the CSV has the boss columns in each row.
        if (s.boss) {
            level["bossFight"] = {{"runsFought", s.bossRunsFought},
                                  {"winRate", s.bossWinRate},
                                  {"firstAttemptWinRate", s.bossFirstAttemptWinRate},
                                  {"attempts", s.bossAttempts},
                                  {"battleSeconds", s.bossBattleSeconds},
                                  {"gemsEarned", s.bossGemsEarned},
                                  {"armyStrength", s.bossArmyStrength}};
        }
        perLevel.push_back(level);
    }
    nlohmann::json bossLevels = nlohmann::json::array();
    for (const LevelSummary& s : levels)
        if (s.boss) bossLevels.push_back(s.level);
    nlohmann::json all = nlohmann::json::array();
    int stuck = 0, failed = 0;
    for (const RunResult& run : runs) {
        // The full results go in so that ReadReportJson can restore the runs and a merge can
        // summarise them again. Stuck and failed are tested apart, so one run may count in both.
        all.push_back(ToJson(run));
        if (run.stuck) ++stuck;
        if (!run.error.empty()) ++failed;
    }
    // The inner pair of numbers becomes a JSON array, so levels 1 to 10 are written as [1, 10].
    nlohmann::json report = {{"levels", {settings.firstLevel, settings.lastLevel}},
                             {"runs", settings.runs},
                             {"policy", settings.policy},
                             {"seed", settings.seed},
                             {"tables", settings.tables}};
    // Present only for a slice of a batch. Its runs are half open: [3, 6] stands for runs 3, 4 and
    // 5.
    if (settings.shards > 0)
        report["shard"] = {
            {"index", settings.shard}, {"count", settings.shards}, {"runs", {settings.firstRun, settings.lastRun}}};
    // Adding these after the optional shard does not affect the text, because this JSON type keeps
    // its keys sorted.
    report.update(nlohmann::json{{"stuckRuns", stuck},
                                 {"failedRuns", failed},
                                 {"bossLevels", bossLevels},
                                 {"perLevel", perLevel},
                                 {"runResults", all}});
    return report;
}

std::string TablesVersion() {
    // FNV-1a over the three assets' bytes, each preceded by its name.
    uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](std::string_view bytes) {
        // Reading the bytes as unsigned keeps values from 128 up from being sign-extended, which
        // would change the hash on platforms where char is signed.
        for (unsigned char c : bytes) {
            hash ^= c;
            hash *= 1099511628211ull;
        }
    };
    for (const char* name : {"KestrelGDL.json", "LevelGDL.json", "BossGDL.json"}) {
        // With the name mixed in, the digest also changes when two tables swap their contents.
        mix(name);
        const auto text = engine::Resources::ReadText(name);
        // An asset that cannot be read adds a fixed marker instead of stopping the report, so its
        // digest differs from one made with the table present.
        mix(text ? std::string_view(*text) : std::string_view("(missing)"));
    }
    // Padded with zeros to 16 hex digits, so the digest has the same length for any hash.
    return fmt::format("{:016x}", hash);
}

// Reports bad input through error. When that is set, settings and runs may be filled only in part,
// so a caller has to test it first.
LoadedReport ReadReportJson(const std::string& path) {
    LoadedReport loaded;
    std::ifstream in(path);
    if (!in) {
        loaded.error = "cannot read " + path;
        return loaded;
    }
    const auto json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        loaded.error = path + " is not a report";
        return loaded;
    }
    try {
        SimSettings& s = loaded.settings;
        // at throws on a missing key or a wrong type, and the handler below turns either into one
        // message. The [] operator on a const value has no defined result for a missing key.
        s.firstLevel = json.at("levels").at(0).get<int>();
        s.lastLevel = json.at("levels").at(1).get<int>();
        s.runs = json.at("runs").get<int>();
        s.policy = json.at("policy").get<std::string>();
        s.seed = json.at("seed").get<unsigned long long>();
        // The one setting that may be absent; it then stays empty, which RunMerge prints as
        // "none".
        s.tables = json.value("tables", std::string());
        if (json.contains("shard")) {
            const auto& shard = json.at("shard");
            s.shard = shard.at("index").get<int>();
            s.shards = shard.at("count").get<int>();
            s.firstRun = shard.at("runs").at(0).get<int>();
            s.lastRun = shard.at("runs").at(1).get<int>();
        } else {
            // A report without a shard covers its whole batch, so the slice is filled in as all of
            // it.
            s.firstRun = 0;
            s.lastRun = s.runs;
        }
        for (const auto& run : json.at("runResults")) {
            auto result = RunResultFromJson(run);
            // One unreadable run rejects the whole file; skipping it would only surface later as a
            // missing run.
            if (!result) {
                loaded.error = path + " holds a run that is not a run result";
                return loaded;
            }
            loaded.runs.push_back(*result);
        }
    } catch (const nlohmann::json::exception&) {
        loaded.error = path + " is not a report";
    }
    return loaded;
}

std::string ReportSvg(const std::vector<LevelSummary>& levels) {
    std::vector<double> attempts, earned, spent;
    // The three lists are filled in the order of levels, which is how Panel matches a value to its
    // level.
    for (const LevelSummary& s : levels) {
        attempts.push_back(s.attemptsToPass);
        earned.push_back(s.gemsEarned);
        spent.push_back(s.gemsSpent);
    }
    // The height of 620 holds two panels of 300, the second one moved down by 310.
    std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"800\" height=\"620\" font-family=\"sans-serif\">\n"
        "<rect width=\"800\" height=\"620\" fill=\"white\"/>\n";
    svg += Panel("Difficulty: attempts to pass", levels, {{"attempts", "#c0392b", attempts}}, 0);
    svg += Panel("Economy: gems per level", levels, {{"earned", "#27ae60", earned}, {"spent", "#2c3e50", spent}}, 310);
    svg += "</svg>\n";
    return svg;
}

// Returns an empty string on success and a message otherwise, so callers test for text rather than
// for a flag.
std::string WriteReport(const std::string& dir, const SimSettings& settings, const std::vector<RunResult>& runs) {
    std::error_code ec;
    // Creates missing parent folders as well, and a folder that already exists is not an error.
    std::filesystem::create_directories(dir, ec);
    if (ec) return "cannot create " + dir + ": " + ec.message();
    // Summarised once, so the four files show the same figures.
    const auto levels = Summarize(runs, settings.firstLevel, settings.lastLevel);
    const std::filesystem::path root(dir);
    // The chain stops at the first write that fails; files written before that stay in the folder.
    if (!WriteFile(root / "report.json", ReportJson(settings, levels, runs).dump(2) + "\n") ||
        !WriteFile(root / "report.csv", ReportCsv(levels)) || !WriteFile(root / "report.svg", ReportSvg(levels)) ||
        !WriteReportPng((root / "report.png").string(), settings, levels))
        return "cannot write the report into " + dir;
    return {};
}

}  // namespace Puzzle::Sim
