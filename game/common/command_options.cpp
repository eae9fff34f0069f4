/*
 * Turns command-line words into checked options and an exit status. Each validator hands back an
 * empty string for an accepted value and the reason otherwise, which CLI11 raises as a parse
 * error. Parse catches that error and passes it to UsageError, so a bad value and a misused option
 * end alike.
 */
#include "game/common/command_options.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>

#include "engine/core/number_text.h"

namespace Puzzle::Commands {

CLI::Validator WholeNumber(uint64_t min, uint64_t max) {
    return CLI::Validator(
        [min, max](std::string& text) {
            const auto value = engine::ParseWholeNumber(text, min, max);
            return value ? std::string() : value.error();
        },
        "");
}

CLI::Validator Seconds(double max) {
    return CLI::Validator(
        [max](std::string& text) {
            const auto value = engine::ParseSeconds(text, max);
            return value ? std::string() : value.error();
        },
        "");
}

CLI::Validator Seed() { return WholeNumber(0, std::numeric_limits<uint64_t>::max()); }

CLI::Validator ReadableFile() {
    return CLI::Validator(
        [](std::string& path) -> std::string {
            if (path == "-") return {};
            std::error_code ec;
            const auto status = std::filesystem::status(path, ec);
            if (ec || !std::filesystem::exists(status)) return "no file " + path;
            if (std::filesystem::is_directory(status)) return path + " is a folder, not a file";
            // Opening the file is the test of read permission, which its status does not settle.
            if (!std::ifstream(path, std::ios::binary)) return "cannot read " + path;
            return {};
        },
        "");
}

std::optional<int> Parse(CLI::App& app, std::vector<std::string> args, std::string_view name) {
    // CLI11 takes words off the back of the vector, so they go in reversed: {"sim", "--seed", "7"}
    // becomes {"7", "--seed", "sim"}.
    std::reverse(args.begin(), args.end());
    try {
        // The help and version classes derive from ParseError, so their handlers must stand before
        // the general one, or --help would end as a usage fault.
        app.parse(args);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // Name the command whose words were being read: "kestrel sim", "kestrel data build".
        std::string where(name);
        // Follows the first parsed subcommand at each level until one has none below it.
        for (const CLI::App* at = &app; !at->get_subcommands().empty();) {
            at = at->get_subcommands().front();
            where += " " + at->get_name();
        }
        return UsageError(where, e.what());
    }
    return std::nullopt;
}

int UsageError(std::string_view name, std::string_view problem) {
    std::string line(problem);
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::cerr << name << ": " << line << " (" << name << " --help lists the options)\n";
    return kUsageError;
}

}  // namespace Puzzle::Commands
