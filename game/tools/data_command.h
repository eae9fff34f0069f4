#pragma once
// The designers' table tool, run as `kestrel data ...` (args are what follows "data"):
//
//   check              load every shipped table asset and report missing rows and
//                      cells that do not convert; non-zero when anything is wrong
//   pull ASSET         refresh ASSET's sheets from its spreadsheet service (the
//                      "_serverURL" and "_spreadsheetId" of content/sheets/ASSET/
//                      asset.json), rewriting its CSV sheets and content/ASSET.json
//   build [--check]    rebuild the table assets from their CSV sheets; with --check
//                      only report the assets whose file is out of date
//   --content DIR      (anywhere) use DIR as the content root
//
// Returns 0 on success, 1 when the command found or met a fault, 2 for a usage error.
#include <string>
#include <vector>

int RunDataCommand(const std::vector<std::string>& args);
