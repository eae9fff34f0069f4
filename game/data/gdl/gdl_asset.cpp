/*
 * Loads a sheet-data asset from JSON, turns its cached text into typed rows and refreshes that
 * text from a spreadsheet service. FromJson only fills the stored fields; Init has to supply a
 * serializer before DeserializeData can produce rows for FindSheet. PullData fetches with or
 * without a parent component, and both ways end in OnFetchCompleted, which caches, deserializes
 * and then notifies. Pending fetches reach the asset through the shared Life record, which follows
 * it when it moves.
 */
#include "game/data/gdl/gdl_asset.h"

#include "engine/content/resources.h"
#include "game/data/gdl/gdl_fetch_request_async.h"
#include "game/data/gdl/gdl_fetch_request_sync.h"
#include "game/data/gdl/gdl_request_address.h"
#include "game/data/gdl/gdl_row_registry.h"
#include "game/data/gdl/gdl_serializer_default_lit.h"

namespace Lib::Gridlo {
namespace {

using engine::Debug;
using nlohmann::json;

// An absent or null field counts as success and leaves the output untouched, so the default stays.
// False means only that the field holds something other than text.
bool ReadText(const json& object, const char* field, std::string& out, const std::string& where) {
    const auto it = object.find(field);
    if (it == object.end() || it->is_null()) return true;
    if (!it->is_string()) {
        Debug::LogError("[GDLAsset] Load : '" + std::string(field) + "' of " + where + " is not text");
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool ReadDimension(const json& value, Dimension& out) {
    if (value.is_number_integer()) {
        const auto n = value.get<int64_t>();
        // The range is tested before the cast, so the enum never holds a value without a name.
        if (n != 0 && n != 1) return false;
        out = static_cast<Dimension>(n);
        return true;
    }
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (text != "Rows" && text != "Columns") return false;
        out = text == "Rows" ? Dimension::Rows : Dimension::Columns;
        return true;
    }
    return false;
}

std::optional<GDLSheetDesc> ReadSheetDesc(const json& value, const std::string& where) {
    if (!value.is_object()) {
        Debug::LogError("[GDLAsset] Load : a sheet of " + where + " is not an object");
        return std::nullopt;
    }
    GDLSheetDesc desc;
    // The sheet name is read first so that the dimension error below can quote it.
    if (!ReadText(value, "_sheetName", desc._sheetName, where) ||
        !ReadText(value, "_targetClass", desc._targetClass, where))
        return std::nullopt;
    if (const auto it = value.find("_majorDimension"); it != value.end() && !ReadDimension(*it, desc._majorDimension)) {
        Debug::LogError("[GDLAsset] Load : '_majorDimension' of sheet '" + desc._sheetName + "' in " + where +
                        " is not Rows (0) or Columns (1)");
        return std::nullopt;
    }
    return desc;
}

}  // namespace

// Life holds a plain pointer back to this asset, so each move has to repoint it.
GDLAsset::GDLAsset() : life_(std::make_shared<Life>(Life{this})) {}

GDLAsset::GDLAsset(GDLAsset&& other) noexcept
    : _serverURL(std::move(other._serverURL)),
      _spreadsheetId(std::move(other._spreadsheetId)),
      _sheets(std::move(other._sheets)),
      _cachedJsonData(std::move(other._cachedJsonData)),
      _cachedData(std::move(other._cachedData)),
      _parent(other._parent),
      _serializer(std::move(other._serializer)),
      life_(std::move(other.life_)) {
    // A moved-from optional still counts as holding a value. The reset makes the source report no
    // data, rather than search an emptied map.
    other._cachedData.reset();
    // Fetches already under way hold the Life record, not the asset's address, so after this line
    // they deliver to the new object.
    if (life_) life_->self = this;
}

GDLAsset& GDLAsset::operator=(GDLAsset&& other) noexcept {
    // Without this test, self-assignment would drop the rows at the reset below.
    if (this == &other) return *this;
    _serverURL = std::move(other._serverURL);
    _spreadsheetId = std::move(other._spreadsheetId);
    _sheets = std::move(other._sheets);
    _cachedJsonData = std::move(other._cachedJsonData);
    _cachedData = std::move(other._cachedData);
    other._cachedData.reset();
    _parent = other._parent;
    _serializer = std::move(other._serializer);
    // Fetches started for this asset's old contents now find nothing.
    life_ = std::move(other.life_);
    // Fetches started by the source now complete into this asset. The record is null when the
    // source had itself been moved from earlier.
    if (life_) life_->self = this;
    return *this;
}

GDLAsset::~GDLAsset() = default;

std::optional<GDLAsset> GDLAsset::Load(std::string_view path) {
    auto loaded = engine::Resources::TryLoad(path);
    if (!loaded) {
        Debug::LogError("[GDLAsset] Load : Cannot load '" + std::string(path) + "': " + loaded.error());
        return std::nullopt;
    }
    return FromJson(*loaded);
}

// Loading is all or nothing: one malformed sheet entry or a field of the wrong kind rejects the
// whole asset. Unknown members are ignored. The rows are not built here; that waits for Init.
std::optional<GDLAsset> GDLAsset::FromJson(const json& object) {
    const std::string where = "the sheet-data asset";
    if (!object.is_object()) {
        Debug::LogError("[GDLAsset] Load : The asset is not a JSON object");
        return std::nullopt;
    }
    GDLAsset asset;
    if (!ReadText(object, "_serverURL", asset._serverURL, where) ||
        !ReadText(object, "_spreadsheetId", asset._spreadsheetId, where))
        return std::nullopt;
    if (const auto it = object.find("_sheets"); it != object.end() && !it->is_null()) {
        if (!it->is_array()) {
            Debug::LogError("[GDLAsset] Load : '_sheets' is not a list");
            return std::nullopt;
        }
        for (const json& value : *it) {
            auto desc = ReadSheetDesc(value, where);
            if (!desc) return std::nullopt;
            asset._sheets.push_back(std::move(*desc));
        }
    }
    if (const auto it = object.find("_cachedJsonData"); it != object.end() && !it->is_null()) {
        // The cached data may be given as text or as inline JSON. Inline JSON is dumped to text so
        // that DeserializeData has a single form to handle.
        if (it->is_string()) asset._cachedJsonData = it->get<std::string>();
        else if (it->is_object() || it->is_array()) asset._cachedJsonData = it->dump();
        else {
            Debug::LogError("[GDLAsset] Load : '_cachedJsonData' is neither text nor JSON");
            return std::nullopt;
        }
    }
    return asset;
}

// The dimension is written as its number, which ReadDimension accepts, and the cached data always
// as text. Parsed rows are not saved, since Init rebuilds them from that text.
json GDLAsset::ToJson() const {
    json sheets = json::array();
    for (const GDLSheetDesc& desc : _sheets)
        sheets.push_back({{"_sheetName", desc._sheetName},
                          {"_targetClass", desc._targetClass},
                          {"_majorDimension", static_cast<int>(desc._majorDimension)}});
    return json{{"_serverURL", _serverURL},
                {"_spreadsheetId", _spreadsheetId},
                {"_sheets", std::move(sheets)},
                {"_cachedJsonData", _cachedJsonData}};
}

// Returns whether rows were produced from the cached text. With no cached text the result is
// false, yet the parent and serializer are already set, so a later PullData can still fill the
// asset.
bool GDLAsset::Init(engine::Component* parent, std::shared_ptr<IGDLSerializer> serializer) {
    _parent = parent;
    _serializer = std::move(serializer);
    if (!_serializer) {
        Debug::Log("[GDLAsset] Init : Initializing default GDL serializer 'GDLSerializerDefaultLit'");
        _serializer = std::make_shared<GDLSerializerDefaultLit>(nullptr);
    }
    return DeserializeData(_cachedJsonData);
}

bool GDLAsset::DeserializeData(std::string_view data) {
    if (data.empty()) return false;
    if (!_serializer) {
        Debug::LogWarning("[GDLAsset] DeserializeData : _serialized is null");
        return false;
    }
    std::vector<SheetSerializeDesc> descs;
    descs.reserve(_sheets.size());
    for (const GDLSheetDesc& sheet : _sheets) {
        // An unregistered class is logged but its entry is still passed on with a null type, which
        // the serializer must expect. The list thus stays in step with _sheets.
        const GDLRowType* type = GDLRowRegistry::Instance().Find(sheet.TargetClass());
        if (!type)
            Debug::LogError("[GDLAsset] DeserializeData : No row type registered as '" + sheet.TargetClass() +
                            "' for sheet '" + sheet.SheetName() + "'");
        descs.push_back({sheet.SheetName(), type});
    }
    // The new rows are built apart from the current ones and moved in only on success, so a failed
    // or throwing parse leaves the earlier rows in place.
    std::optional<GDLSheetMap> sheets;
    try {
        sheets = _serializer->Deserialize(descs, data);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("[GDLAsset] DeserializeData : ") + e.what());
        return false;
    }
    if (!sheets) return false;
    _cachedData = std::move(*sheets);
    return true;
}

// Before the first successful deserialization this returns null silently; an unknown name after
// that also logs a warning. The pointer refers into _cachedData, so do not keep it across a later
// DeserializeData, which replaces the map.
const GDLSheet* GDLAsset::FindSheet(std::string_view sheetName, std::string_view operation) const {
    if (!_cachedData) return nullptr;
    const auto it = _cachedData->find(sheetName);
    if (it == _cachedData->end()) {
        Debug::LogWarning("[GDLAsset] " + std::string(operation) + " : Cannot to find '" + std::string(sheetName) +
                          "' in cached data ...");
        return nullptr;
    }
    return &it->second;
}

bool GDLAsset::PullData(PullCallback onCompleted) { return PullData(false, true, std::move(onCompleted)); }
bool GDLAsset::PullDataAndCache() { return PullData(true, false, nullptr); }
bool GDLAsset::PullDataCacheAndDeserialize() { return PullData(true, true, nullptr); }

// With no sheets listed it returns false without calling onCompleted, so callers must check the
// result as well.
bool GDLAsset::PullData(bool cache, bool deserialize, PullCallback onCompleted) {
    Debug::Log(std::string("[GDLAsset] PullData : ") + (cache ? "Cache" : "Do not cache") + ", " +
               (deserialize ? "Deserialize" : "Do not deserialize"));
    if (_sheets.empty()) {
        Debug::LogError("[GDLAsset] PullData : The asset names no sheets to fetch");
        return false;
    }
    // An asset that was moved from has given its record away and needs a new one before it can
    // fetch again.
    if (!life_) life_ = std::make_shared<Life>(Life{this});
    const std::string url = GDLRequestAddress::Build(_serverURL, _spreadsheetId, _sheets);
    // The weak pointer keeps a late reply from touching a destroyed asset: the lock fails, and
    // onCompleted is not called either.
    auto done = [life = std::weak_ptr<Life>(life_), cache, deserialize, onCompleted = std::move(onCompleted)](
                    bool success, std::string text) {
        if (const auto alive = life.lock())
            alive->self->OnFetchCompleted(cache, deserialize, onCompleted, success, std::move(text));
    };
    // A parent that was given but has gone is not a reason to block the main thread.
    if (_parent.id() != engine::kNoObject) return GDLFetchRequestAsync::FetchSheet(_parent.get(), url, std::move(done));
    return GDLFetchRequestSync::FetchSheet(url, done);
}

// The callback runs last, so it sees the updated text and rows. It is told whether the fetch
// succeeded, not whether the text could be deserialized.
void GDLAsset::OnFetchCompleted(bool cache, bool deserialize, const PullCallback& onCompleted, bool success,
                                std::string text) {
    Debug::Log(std::string("Fetch Data Success: ") + (success ? "True" : "False") + " " + text);
    static constexpr std::string_view kRange = "!A1:Z1000";
    // Cuts the range suffix wherever it occurs: "Units!A1:Z1000" becomes "Units". The search
    // resumes at the same position because the erase moves the following text there.
    for (size_t at = text.find(kRange); at != std::string::npos; at = text.find(kRange, at))
        text.erase(at, kRange.size());
    if (success) {
        // The text is cached after the cut, so a later Init parses the same form as the line
        // below. A failed fetch leaves both the cached text and the rows alone.
        if (cache) _cachedJsonData = text;
        if (deserialize) DeserializeData(text);
    }
    if (onCompleted) onCompleted(success);
}

}  // namespace Lib::Gridlo
