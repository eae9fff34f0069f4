#pragma once
// Addresses of the spreadsheet service's export requests.
//   several sheets: "<server>/getSheets?spreadsheetId=<id>&requestData=<Cost:Rows,Earn:Rows>"
//   one sheet:      "<server>/getData?spreadsheetId=<id>&sheetName=<Cost>"
// The server address gets a trailing "/" when it lacks one; every query value is form
// encoded (engine::WebRequest::EscapeURL), so an id or a sheet name cannot add
// parameters of its own.
#include <string>
#include <string_view>
#include <vector>

#include "game/data/gdl/gdl_sheet_desc.h"

namespace Lib::Gridlo {

class GDLRequestAddress {
public:
    // "Name:Rows" for each sheet, in order, joined with ",".
    static std::string RequestData(const std::vector<GDLSheetDesc>& sheets);
    static std::string Build(std::string_view serverURL, std::string_view spreadsheetId,
                             const std::vector<GDLSheetDesc>& sheets);
    // The address as the fetches log it: without a user and password in front of the
    // host. The rest (server, spreadsheet id, sheets) is authored in the asset for all
    // to read; credentials a designer put in the server address are not.
    static std::string ForLog(std::string_view url);
};

}  // namespace Lib::Gridlo
