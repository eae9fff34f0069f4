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
    if (server.empty() || server.back() != '/') server += '/';
    const std::string id = engine::WebRequest::EscapeURL(spreadsheetId);
    if (sheets.size() == 1)
        return server + "getData?spreadsheetId=" + id + "&sheetName=" + engine::WebRequest::EscapeURL(sheets[0].SheetName());
    return server + "getSheets?spreadsheetId=" + id + "&requestData=" + engine::WebRequest::EscapeURL(RequestData(sheets));
}

}  // namespace Lib::Gridlo
