/*
 * Composes the export request address from the asset's server, id and sheets, and produces a
 * loggable form of it.
 */
#include "game/data/gdl/gdl_request_address.h"

#include "engine/net/web_request.h"

namespace Lib::Gridlo {

std::string GDLRequestAddress::RequestData(const std::vector<GDLSheetDesc>& sheets) {
    std::string data;
    for (size_t i = 0; i < sheets.size(); ++i) {
        if (i) data += ',';
        data += sheets[i].SheetName();
        data += ':';
        data += ToString(sheets[i].MajorDimension());
    }
    return data;
}

std::string GDLRequestAddress::Build(std::string_view serverURL, std::string_view spreadsheetId,
                                     const std::vector<GDLSheetDesc>& sheets) {
    std::string server(serverURL);
    // An empty server also gets the slash, so the result then starts with "/get".
    if (server.empty() || server.back() != '/') server += '/';
    const std::string id = engine::WebRequest::EscapeURL(spreadsheetId);
    // The single-sheet form carries no major dimension. An empty list takes the other form, with
    // empty requestData.
    if (sheets.size() == 1)
        return server + "getData?spreadsheetId=" + id +
               "&sheetName=" + engine::WebRequest::EscapeURL(sheets[0].SheetName());
    return server + "getSheets?spreadsheetId=" + id +
           "&requestData=" + engine::WebRequest::EscapeURL(RequestData(sheets));
}

std::string GDLRequestAddress::ForLog(std::string_view url) {
    const size_t scheme = url.find("://");
    const size_t hostStart = scheme == std::string_view::npos ? 0 : scheme + 3;
    const size_t authorityEnd = url.find_first_of("/?#", hostStart);
    const std::string_view authority = url.substr(
        hostStart, authorityEnd == std::string_view::npos ? std::string_view::npos : authorityEnd - hostStart);
    const size_t at = authority.rfind('@');
    if (at == std::string_view::npos) return std::string(url);
    return std::string(url.substr(0, hostStart)) + std::string(url.substr(hostStart + at + 1));
}

}  // namespace Lib::Gridlo
