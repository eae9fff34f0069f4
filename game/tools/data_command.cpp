
#include <iostream>

#include <nlohmann/json.hpp>

#include "engine/content/resources.h"
#include "game/data/gdl/gdl_asset.h"
#include "game/data/tables/table_asset_source.h"
#include "game/data/tables/table_check.h"
#include "game/data/tables/table_rows.h"
#include "game/tools/data_command.h"

namespace {

using Puzzle::Data::TableAssetSource;

constexpr const char* kUsage =
    "usage: kestrel data [--content DIR] check\n"
    "       kestrel data [--content DIR] pull ASSET\n"
    "       kestrel data [--content DIR] build [--check]\n";

std::string StringMember(const nlohmann::ordered_json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

int Usage(const std::string& problem) {
    std::cerr << "data: " << problem << "\n" << kUsage;
    return 2;
}

int Check() {
    const auto report = Puzzle::Data::TableCheck::Run();
    for (const std::string& fault : report.faults) std::cout << "fault: " << fault << "\n";
    if (!report.ok()) {
        std::cout << "data check: " << report.faults.size() << " fault(s) in the tables under "
                  << engine::Resources::Root().string() << "\n";
        return 1;
    }
    std::cout << "data check: OK, " << report.levels << " levels, " << report.bossLevels << " boss levels\n";
    return 0;
}

int Build(bool checkOnly) {
    const auto root = engine::Resources::Root();
    const auto report = TableAssetSource::BuildAll(root, !checkOnly);
    for (const std::string& error : report.errors) std::cerr << "data build: " << error << "\n";
    if (checkOnly) {
        for (const std::string& name : report.stale)
            std::cout << "data build: " << name << ".json is out of date with content/sheets/" << name << "/\n";
        return report.ok() && report.stale.empty() ? 0 : 1;
    }
    for (const std::string& name : report.written) std::cout << "data build: wrote " << name << ".json\n";
    return report.ok() ? 0 : 1;
}

int Pull(const std::string& name) {
    const auto root = engine::Resources::Root();
    const auto source = TableAssetSource::Build(root, name);
    if (!source) {
        std::cerr << "data pull: " << source.error() << "\n";
        return 1;
    }
    const std::string manifest = "content/sheets/" + name + "/" + TableAssetSource::MANIFEST;
    // The address comes from the authored asset only, never from the command line.
    if (StringMember(*source, "_serverURL").empty()) {
        std::cerr << "data pull: " << name << " has no spreadsheet service address; set \"_serverURL\" in "
                  << manifest << "\n";
        return 1;
    }
    if (StringMember(*source, "_spreadsheetId").empty()) {
        std::cerr << "data pull: " << name << " names no spreadsheet; set \"_spreadsheetId\" in " << manifest << "\n";
        return 1;
    }

    Puzzle::Data::TableRows::Register();
    auto asset = Lib::Gridlo::GDLAsset::FromJson(nlohmann::json::parse(source->dump()));
    if (!asset) {
        std::cerr << "data pull: " << name << " is not a sheet-data asset\n";
        return 1;
    }
    bool fetched = false;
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

int RunDataCommand(const std::vector<std::string>& args) {
    std::vector<std::string> words;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--content") {
            if (i + 1 >= args.size()) return Usage("--content needs a folder");
            engine::Resources::SetRoot(args[++i]);
        } else {
            words.push_back(args[i]);
        }
    }
    if (words.empty()) return Usage("no command");
    const std::string& command = words[0];
    if (command == "check" && words.size() == 1) return Check();
    if (command == "pull" && words.size() == 2) {
        if (!TableAssetSource::IsValidName(words[1])) return Usage("'" + words[1] + "' is not an asset name");
        return Pull(words[1]);
    }
    if (command == "build" && words.size() == 1) return Build(false);
    if (command == "build" && words.size() == 2 && words[1] == "--check") return Build(true);
    if (command == "help" || command == "--help") {
        std::cout << kUsage;
        return 0;
    }
    return Usage("unknown command '" + command + "'");
}
