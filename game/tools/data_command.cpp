
/*
 * Implements the `data` command, which checks the game's tables, rebuilds them from their sheets,
 * or refreshes one asset's sheets from its spreadsheet service. Register declares the options and
 * subcommands and binds them to the object's members; after a successful parse, Run picks the one
 * subcommand that was given and returns its exit status, 0 for success and 1 for failure. The work
 * all happens under the engine's content root, a process-wide setting that Run may replace before
 * it starts anything. Building and pulling both look for problems before they write.
 */
#include <iostream>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "engine/content/resources.h"
#include "game/common/command_options.h"
#include "game/data/gdl/gdl_asset.h"
#include "game/data/tables/table_asset_source.h"
#include "game/data/config/content_check.h"
#include "game/data/tables/sheet_check.h"
#include "game/data/tables/table_check.h"
#include "game/data/tables/table_rows.h"
#include "game/tools/data_command.h"

namespace {

using Puzzle::Data::TableAssetSource;

// A missing member and one that is not a string both come back empty, so the callers' single
// empty() test covers those cases as well as a blank value.
std::string StringMember(const nlohmann::ordered_json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The tables and the content beside them, as the game will read them.
int Check(std::ostream& out, const char* command) {
    // Table faults and content faults are gathered into one list before anything is printed, so
    // one run shows them all and the total covers both kinds.
    const auto report = Puzzle::Data::TableCheck::Run();
    std::vector<std::string> faults = report.faults;
    const auto content = Consts::ContentCheck::Run();
    faults.insert(faults.end(), content.begin(), content.end());
    for (const std::string& fault : faults) out << "fault: " << fault << "\n";
    if (!faults.empty()) {
        out << command << ": " << faults.size() << " fault(s) in the content under "
            << engine::Resources::Root().string() << "\n";
        return 1;
    }
    // Success goes to standard output whatever `out` is; a build sends only its faults to standard
    // error.
    std::cout << command << ": OK, " << report.levels << " levels, " << report.bossLevels << " boss levels\n";
    return 0;
}

int Build(bool checkOnly) {
    const auto root = engine::Resources::Root();
    if (!checkOnly) {
        // Nothing is written from sheets with a fault in them.
        const auto faults = Puzzle::Data::SheetCheck::RunSheets(root);
        // A dry run over all the assets first, so that an error in the last one is found before
        // the first is written. Its errors count together with the sheet faults: two faults and
        // one error give "3 fault(s)".
        const auto dry = TableAssetSource::BuildAll(root, /*write=*/false);
        for (const std::string& error : dry.errors) std::cerr << "data build: " << error << "\n";
        for (const std::string& fault : faults) std::cerr << "fault: " << fault << "\n";
        if (!faults.empty() || !dry.ok()) {
            std::cerr << "data build: " << faults.size() + dry.errors.size() << " fault(s); nothing was written\n";
            return 1;
        }
    }
    // With --check this is the only pass, and it writes nothing; otherwise it repeats the dry
    // run's work and writes the files.
    const auto report = TableAssetSource::BuildAll(root, !checkOnly);
    for (const std::string& error : report.errors) std::cerr << "data build: " << error << "\n";
    if (checkOnly) {
        for (const std::string& name : report.stale)
            std::cout << "data build: " << name << ".json is out of date with content/sheets/" << name << "/\n";
        // An out-of-date file fails the command just as an error does, so a script can rely on the
        // exit status alone.
        return report.ok() && report.stale.empty() ? 0 : 1;
    }
    for (const std::string& name : report.written) std::cout << "data build: wrote " << name << ".json\n";
    if (!report.ok()) return 1;
    // The files just written are loaded back as the game would read them, so a build can still
    // return 1 after writing.
    return Check(std::cerr, "data build");
}

int Pull(const std::string& name) {
    const auto root = engine::Resources::Root();
    // The asset is first assembled from its local sheets and manifest, which supply the service
    // address and spreadsheet id needed below.
    const auto source = TableAssetSource::Build(root, name);
    if (!source) {
        std::cerr << "data pull: " << source.error() << "\n";
        return 1;
    }
    const std::string manifest = "content/sheets/" + name + "/" + TableAssetSource::MANIFEST;
    // The address comes from the authored asset only, never from the command line.
    if (StringMember(*source, "_serverURL").empty()) {
        std::cerr << "data pull: " << name << " has no spreadsheet service address; set \"_serverURL\" in " << manifest
                  << "\n";
        return 1;
    }
    if (StringMember(*source, "_spreadsheetId").empty()) {
        std::cerr << "data pull: " << name << " names no spreadsheet; set \"_spreadsheetId\" in " << manifest << "\n";
        return 1;
    }

    Puzzle::Data::TableRows::Register();
    // Going through text converts the ordered JSON into the default JSON type that FromJson is
    // given here.
    auto asset = Lib::Gridlo::GDLAsset::FromJson(nlohmann::json::parse(source->dump()));
    if (!asset) {
        std::cerr << "data pull: " << name << " is not a sheet-data asset\n";
        return 1;
    }
    bool fetched = false;
    // The callback sets a local variable that is read as soon as PullData returns, so the fetch
    // has to finish within the call. If the callback has not run, `fetched` is still false and the
    // pull counts as failed, before any sheet is written.
    const bool started = asset->PullData(true, false, [&](bool success) { fetched = success; });
    if (!started || !fetched) {
        std::cerr << "data pull: fetching " << name << " from its spreadsheet service failed; nothing was changed\n";
        return 1;
    }
    const auto written = TableAssetSource::WriteSheets(root, name, asset->_cachedJsonData);
    if (!written) {
        std::cerr << "data pull: " << written.error() << "; nothing was changed\n";
        return 1;
    }
    std::cout << "data pull: refreshed content/sheets/" << name << "/ and content/" << name
              << ".json; run `kestrel data check` before committing\n";
    return 0;
}

}  // namespace

void DataCommand::Register(CLI::App& data) {
    // Exactly one subcommand has to be given; Run relies on this when it treats whatever is
    // neither check nor pull as build.
    data.require_subcommand(1);
    data.add_option("--content", contentDir_, "Content folder to work on (default: the game's)");
    check_ = data.add_subcommand("check", "Load every table asset and report each fault the game would meet");
    pull_ = data.add_subcommand("pull", "Refresh an asset's sheets from its spreadsheet service");
    pull_->add_option("ASSET", asset_, "The asset, as KestrelGDL")
        ->required()
        ->check(CLI::Validator(
            [](std::string& name) {
                // For a CLI11 validator an empty string means the value is accepted, and any other
                // text is the error shown.
                return TableAssetSource::IsValidName(name) ? std::string() : "'" + name + "' is not an asset name";
            },
            ""));
    build_ = data.add_subcommand("build", "Rebuild the table assets from their CSV sheets, after checking them");
    build_->add_flag("--check", checkOnly_, "Only report the assets whose file is out of date");
    // `kestrel data check --content DIR` as well as `kestrel data --content DIR check`.
    for (CLI::App* command : {check_, pull_, build_}) command->fallthrough();
}

int DataCommand::Run() {
    // Has to come before the dispatch, since the commands read the root as they start.
    if (!contentDir_.empty()) engine::Resources::SetRoot(contentDir_);
    if (check_->parsed()) return Check(std::cout, "data check");
    if (pull_->parsed()) return Pull(asset_);
    return Build(checkOnly_);
}

int RunDataCommand(const std::vector<std::string>& args) {
    CLI::App app{"Kestrel: a merge-and-fight game", "kestrel"};
    DataCommand data;
    data.Register(*app.add_subcommand("data", "The designers' table tool"));
    // The parser expects the subcommand's own name first, so arguments {"check", "--content",
    // "DIR"} are parsed as `data check --content DIR`.
    std::vector<std::string> words{"data"};
    words.insert(words.end(), args.begin(), args.end());
    // A status from Parse ends the command here, before Run; without one, parsing has filled the
    // members that Run reads.
    if (const auto status = Puzzle::Commands::Parse(app, words, "kestrel")) return *status;
    return data.Run();
}
