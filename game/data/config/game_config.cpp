/*
 * Holds the game's tuning values and fills them from two sources: first the shipped asset, then
 * the remote configuration on top. Two tables of member pointers drive the work: kFields gives
 * each setting its asset name and range, and kRemoteFields ties remote keys to the same members.
 * Reading, writing out, registering defaults and updating all loop over these tables and pick the
 * treatment by the member's type. A value that does not fit is logged and its field keeps what it
 * had, so one bad entry does not spoil the others.
 */
#include "game/data/config/game_config.h"

#include <limits>
#include <string>
#include <utility>
#include <variant>

#include <fmt/format.h>

#include "engine/content/resources.h"
#include "engine/core/bounded_json.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/data/config/custom_remote_config_key.h"
#include "game/data/gdl/gdl_sheet_limits.h"

namespace Consts {
namespace {

using Key = CUSTOM_REMOTE_CONFIG_KEY;
using Member =
    std::variant<int GameConfig::*, bool GameConfig::*, std::string GameConfig::*, std::vector<int> GameConfig::*>;

// One setting: its name in the asset, where it lives in GameConfig and its inclusive range. The
// range is read for numbers and for entries of the number list; flags and texts leave both ends at
// 0.
struct Field {
    const char* name;
    Member member;
    int lowest = 0;
    int highest = 0;
};

// Every field, in declaration order: the asset's member names.
// Every field, in declaration order: the asset's member names, and for numbers (and
// each entry of the offer list) the range a value must lie in, from the asset or the
// remote. Prices and rewards are never negative; counts stay small enough that a loop
// over them ends at once and a sum of them stays an int.
constexpr int kManyLevels = 100'000;
// A setting must have a row here to be read by FromJson or written by ToJson. A remote setting
// needs one too, since its range and its name in the log come from this table.
const Field kFields[] = {
    {"gemGiftFirstOpen", &GameConfig::gemGiftFirstOpen, 0, 1'000'000},
    {"gemWinLevel", &GameConfig::gemWinLevel, 0, 1'000'000},
    {"gemOfflineMultiplyByWatchAd", &GameConfig::gemOfflineMultiplyByWatchAd, 1, 100},
    {"minOfflineTime", &GameConfig::minOfflineTime, 0, 60 * 24 * 365},
    {"levelForTutorial", &GameConfig::levelForTutorial, 0, kManyLevels},
    {"levelsPerSection", &GameConfig::levelsPerSection, 1, 100},
    {"enableOffer", &GameConfig::enableOffer},
    {"enableOfferByAds", &GameConfig::enableOfferByAds},
    {"levelsForShowOffer", &GameConfig::levelsForShowOffer, 0, kManyLevels},
    {"minOfferUnitLevel", &GameConfig::minOfferUnitLevel, 0, 100},
    {"defeatedTimesForShowOffer", &GameConfig::defeatedTimesForShowOffer, 0, 10'000},
    {"offerAdConfig", &GameConfig::offerAdConfig, 0, 20},
    {"delayBetweenRewardWave", &GameConfig::delayBetweenRewardWave, 0, 60},
    {"levelPassedForFreeUnit", &GameConfig::levelPassedForFreeUnit, 0, kManyLevels},
    {"defeatedTimesForFreeUnit", &GameConfig::defeatedTimesForFreeUnit, 0, 10'000},
    {"enableBoss", &GameConfig::enableBoss},
    {"enableDelete", &GameConfig::enableDelete},
    {"levelEnableDelete", &GameConfig::levelEnableDelete, 0, kManyLevels},
    {"enableAutoFormat", &GameConfig::enableAutoFormat},
    {"levelEnableAutoFormat", &GameConfig::levelEnableAutoFormat, 0, kManyLevels},
    {"enableAutoMerge", &GameConfig::enableAutoMerge},
    {"levelEnableAutoMerge", &GameConfig::levelEnableAutoMerge, 0, kManyLevels},
    {"customGemConfig", &GameConfig::customGemConfig},
    {"customLevelConfig", &GameConfig::customLevelConfig},
    {"customBossConfig", &GameConfig::customBossConfig},
};
// Entries of the offer list: one per offer position.
constexpr size_t kMostOfferPositions = 32;

// Finds the row of a remote setting by its member pointer; two variants are equal when they hold
// the same type and the same member. The last line is reached only for a member with no row in
// kFields, and would then apply the first row's range, so add both rows together.
const Field& FieldOf(const Member& member) {
    for (const Field& field : kFields)
        if (field.member == member) return field;
    return kFields[0];
}

// Why `value` does not fit `field`, or empty when it does.
std::string RangeFault(const Field& field, int value) {
    if (value >= field.lowest && value <= field.highest) return {};
    return fmt::format("{} is outside {}..{}", value, field.lowest, field.highest);
}
std::string RangeFault(const Field& field, const std::vector<int>& list) {
    if (list.size() > kMostOfferPositions)
        return fmt::format("{} entries are more than {}", list.size(), kMostOfferPositions);
    for (const int v : list)
        if (auto fault = RangeFault(field, v); !fault.empty()) return "an entry " + fault;
    return {};
}
// A replacement text is a sheet-data object the table loader can read.
std::string SheetTextFault(std::string_view text) {
    // An empty text means no replacement, so it is accepted without being parsed.
    if (text.empty()) return {};
    // Parsed under kSheetLimits, so a text too deep or too large for those limits is refused here
    // and never stored.
    const auto json = engine::ParseJson(text, Lib::Gridlo::kSheetLimits);
    if (!json) return "the text " + json.error();
    if (!json->is_object()) return "the text is not a JSON object of sheets";
    return {};
}

// The remote keys, in registration order. Text keys register "" whatever they hold.
struct RemoteField {
    const char* key;
    Member member;
};
// A key and its member can differ in name (GemOfflineMultiplyByAds fills
// gemOfflineMultiplyByWatchAd), so the pairing here is what counts. Settings without a row, such
// as levelsPerSection, come from the asset alone.
const RemoteField kRemoteFields[] = {
    {Key::GemGiftFirstOpen, &GameConfig::gemGiftFirstOpen},
    {Key::GemWinLevel, &GameConfig::gemWinLevel},
    {Key::GemOfflineMultiplyByAds, &GameConfig::gemOfflineMultiplyByWatchAd},
    {Key::MinOfflineTime, &GameConfig::minOfflineTime},
    {Key::PassedLevelForFreeUnit, &GameConfig::levelPassedForFreeUnit},
    {Key::DefeatedTimesForFreeUnit, &GameConfig::defeatedTimesForFreeUnit},
    {Key::EnableOffer, &GameConfig::enableOffer},
    {Key::EnableOfferAd, &GameConfig::enableOfferByAds},
    {Key::LevelForShowOffer, &GameConfig::levelsForShowOffer},
    {Key::DefeatedTimesForShowOffer, &GameConfig::defeatedTimesForShowOffer},
    {Key::EnableBoss, &GameConfig::enableBoss},
    {Key::CustomGemConfig, &GameConfig::customGemConfig},
    {Key::CustomLevelConfig, &GameConfig::customLevelConfig},
    {Key::CustomBossConfig, &GameConfig::customBossConfig},
    {Key::OfferAdConfig, &GameConfig::offerAdConfig},
};

// Gives the number only if it is an integer that fits an int: 7 passes, while 7.0, "7" and
// 2147483648 give nullopt. Checking before the cast matters, since 4294967297 would otherwise be
// cut down to 1.
std::optional<int> AsInt(const nlohmann::json& value) {
    if (!value.is_number_integer()) return std::nullopt;
    // The JSON library keeps non-negative parsed integers as unsigned; reading one above the int64
    // range as signed would turn it negative.
    if (value.is_number_unsigned()) {
        const auto u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(u);
    }
    const auto i = value.get<int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(i);
}

// All or nothing: [1, 2.5] gives nullopt, not a list of one, because an entry's position has a
// meaning and dropping one would shift the rest. [] gives an empty list.
std::optional<std::vector<int>> AsIntList(const nlohmann::json& value) {
    if (!value.is_array()) return std::nullopt;
    std::vector<int> list;
    for (const auto& item : value) {
        const auto i = AsInt(item);
        if (!i) return std::nullopt;
        list.push_back(*i);
    }
    return list;
}

// How reading one member ended. FromJson logs WrongKind as a warning and OutOfRange as an error,
// the latter with the fault text.
enum class Read { Ok, WrongKind, OutOfRange };

// Reads one asset member into its field, unless its kind or its value does not fit
// (`fault` then says how).
Read ReadMember(GameConfig& config, const Field& field, const nlohmann::json& value, std::string& fault) {
    // The lambda is compiled once for each member type, and `if constexpr` drops the branches
    // whose assignment would not compile for that type. Every branch tests first and assigns last,
    // so a refused value leaves the field untouched.
    return std::visit(
        [&](auto ptr) -> Read {
            using T = std::remove_reference_t<decltype(config.*ptr)>;
            if constexpr (std::is_same_v<T, int>) {
                const auto i = AsInt(value);
                if (!i) return Read::WrongKind;
                if (fault = RangeFault(field, *i); !fault.empty()) return Read::OutOfRange;
                config.*ptr = *i;
            } else if constexpr (std::is_same_v<T, bool>) {
                if (!value.is_boolean()) return Read::WrongKind;
                config.*ptr = value.get<bool>();
            } else if constexpr (std::is_same_v<T, std::string>) {
                std::string text;
                // The asset may hold the sheets as a string or directly as a JSON object; an
                // object is turned back into text, so both forms pass the same check and are
                // stored alike.
                if (value.is_string()) text = value.get<std::string>();
                else if (value.is_object()) text = value.dump();
                else return Read::WrongKind;
                // A text that fails the sheet check also counts as OutOfRange, since that is the
                // result whose fault text gets logged.
                if (fault = SheetTextFault(text); !fault.empty()) return Read::OutOfRange;
                config.*ptr = std::move(text);
            } else {
                auto list = AsIntList(value);
                if (!list) return Read::WrongKind;
                if (fault = RangeFault(field, *list); !fault.empty()) return Read::OutOfRange;
                config.*ptr = std::move(*list);
            }
            return Read::Ok;
        },
        field.member);
}

// A remote text that is not of its key's kind keeps the field: 0 or false read from
// a typo would switch features off.
void LogUnreadable(const char* key, const std::string& text, const char* expected) {
    engine::Debug::LogWarning(std::string("[GameConfig] Remote '") + key + "' = '" + engine::PrintableBytes(text) +
                              "' is not " + expected + "; keeping the current value");
}
// A value for the log: a replacement text by its size only.
std::string Shown(const nlohmann::json& value) {
    if (value.is_string()) return fmt::format("a text of {} bytes", value.get_ref<const std::string&>().size());
    return value.dump();
}

// A remote value of the right kind but out of its range (a negative reward, a count
// no player could reach) keeps the field too.
void LogRefused(const char* key, const std::string& fault, const std::string& kept) {
    engine::Debug::LogWarning(std::string("[GameConfig] Remote '") + key + "' refused: " + fault + "; keeping " + kept);
}

// Keeps one configuration per engine. The asset is read when the holder is constructed, so each
// new engine starts from the asset again, without the remote values of the one before.
struct GameConfigHolder final : engine::EngineService {
    GameConfig config = GameConfig::LoadAsset();
};

}  // namespace

// Needs a current engine. The reference points into that engine's holder, so fetch it again rather
// than keep it beyond the engine's life.
GameConfig& GameConfig::Instance() { return engine::Engine::Current().Service<GameConfigHolder>().config; }

// Starts from the built-in defaults and replaces them member by member. A member absent from the
// JSON keeps its default silently, and a name that is not in kFields is not looked at, so a
// misspelt one leaves no message.
GameConfig GameConfig::FromJson(const nlohmann::json& json) {
    GameConfig config;
    if (!json.is_object()) {
        engine::Debug::LogError("[GameConfig] The configuration is not a JSON object; using the defaults");
        return config;
    }
    for (const Field& field : kFields) {
        const auto it = json.find(field.name);
        if (it == json.end()) continue;
        std::string fault;
        // On a refusal the config still holds the default for this field, which is why the
        // messages below can take the kept value from config.ToJson().
        const Read read = ReadMember(config, field, *it, fault);
        if (read == Read::WrongKind)
            engine::Debug::LogWarning(std::string("[GameConfig] '") + field.name +
                                      "' has a value of the wrong kind: " + engine::PrintableBytes(it->dump()) +
                                      "; keeping " + config.ToJson()[field.name].dump());
        else if (read == Read::OutOfRange)
            engine::Debug::LogError(std::string("[GameConfig] '") + field.name + "' refused: " + fault + "; keeping " +
                                    engine::PrintableBytes(config.ToJson()[field.name].dump()));
    }
    return config;
}

// Always returns a usable configuration. A missing asset is an ordinary log line and one that
// fails to load is an error, both giving the defaults; one that loads is judged member by member
// in FromJson.
GameConfig GameConfig::LoadAsset(std::string_view path) {
    if (!engine::Resources::Exists(path)) {
        engine::Debug::Log("[GameConfig] No asset '" + std::string(path) + "'; using the built-in defaults");
        return GameConfig{};
    }
    auto json = engine::Resources::TryLoad(path);
    if (!json) {
        engine::Debug::LogError("[GameConfig] " + json.error() + "; using the built-in defaults");
        return GameConfig{};
    }
    return FromJson(*json);
}

// Writes every field under its asset name, so FromJson can read the result back. The log messages
// and the comparison in UpdateConfigsFromRemote also take their values from here.
nlohmann::json GameConfig::ToJson() const {
    nlohmann::json json = nlohmann::json::object();
    for (const Field& field : kFields) std::visit([&](auto ptr) { json[field.name] = this->*ptr; }, field.member);
    return json;
}

// Lists the current values of the remote settings as text, in the order of kRemoteFields. Texts
// and the offer list appear as "", which UpdateConfigsFromRemote takes as no change, so reading
// such a default back does not wipe a value from the asset.
ConfigDefaults GameConfig::DefaultConfigs() const {
    ConfigDefaults defaults;
    for (const RemoteField& field : kRemoteFields) {
        std::string text = std::visit(
            [&](auto ptr) -> std::string {
                using T = std::remove_cvref_t<decltype(this->*ptr)>;
                if constexpr (std::is_same_v<T, int>) return std::to_string(this->*ptr);
                else if constexpr (std::is_same_v<T, bool>) return IRemoteConfig::BoolText(this->*ptr);
                else return "";
            },
            field.member);
        defaults.emplace_back(field.key, std::move(text));
    }
    return defaults;
}

// Registers the same defaults as DefaultConfigs, but typed: the casts choose the integer or the
// boolean overload of SetDefault. Keep the two methods in step when a member type is added.
void GameConfig::SetDefaultConfigs(IRemoteConfig& remoteInstance) const {
    for (const RemoteField& field : kRemoteFields) {
        std::visit(
            [&](auto ptr) {
                using T = std::remove_cvref_t<decltype(this->*ptr)>;
                if constexpr (std::is_same_v<T, int>)
                    remoteInstance.SetDefault(field.key, static_cast<int32_t>(this->*ptr));
                else if constexpr (std::is_same_v<T, bool>)
                    remoteInstance.SetDefault(field.key, static_cast<bool>(this->*ptr));
                else remoteInstance.SetDefault(field.key, "");
            },
            field.member);
    }
}

// Applies the remote values over the current ones, each key on its own: a refused value is logged
// and the loop goes on to the next key. Running it again with the same values changes nothing and
// logs no change.
void GameConfig::UpdateConfigsFromRemote(const IRemoteConfig& remoteInstance) {
    for (const RemoteField& field : kRemoteFields) {
        // A key nobody registered reads as 0 or false; that must not wipe a value.
        const auto text = remoteInstance.GetStringCustomConfig(field.key);
        if (!text) continue;
        const Field& range = FieldOf(field.member);
        // Taken before the update, so that the comparison at the end of the loop logs real changes
        // only.
        const nlohmann::json before = ToJson()[range.name];
        std::visit(
            [&](auto ptr) {
                using T = std::remove_cvref_t<decltype(this->*ptr)>;
                if constexpr (std::is_same_v<T, int>) {
                    const auto value = IRemoteConfig::ParseInteger(*text);
                    // The limits of int are tested before the cast, so "2147483648" is reported as
                    // unreadable and does not wrap to a negative number that the range check would
                    // then judge.
                    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
                        LogUnreadable(field.key, *text, "a 32-bit integer");
                    else if (auto fault = RangeFault(range, static_cast<int>(*value)); !fault.empty())
                        LogRefused(field.key, fault, std::to_string(this->*ptr));
                    else this->*ptr = static_cast<int>(*value);
                } else if constexpr (std::is_same_v<T, bool>) {
                    if (const auto value = IRemoteConfig::ParseBool(*text)) this->*ptr = *value;
                    else LogUnreadable(field.key, *text, "True or False");
                } else if constexpr (std::is_same_v<T, std::string>) {
                    // The check passes an empty text, and the last branch then leaves the field
                    // alone; a remote can replace a stored text but not clear it.
                    if (auto fault = SheetTextFault(*text); !fault.empty())
                        LogRefused(field.key, fault, (this->*ptr).empty() ? "the shipped tables" : "the current text");
                    else if (!text->empty()) this->*ptr = *text;
                } else {
                    // Leaves only the lambda, not the loop: an empty text keeps the list and the
                    // next key still follows. The text "[]" is different, as it parses to an empty
                    // list and replaces the current one.
                    if (text->empty()) return;
                    auto list = ParseOfferAdConfig(*text);
                    if (!list)
                        engine::Debug::LogWarning(std::string("[GameConfig] Remote '") + field.key +
                                                  "' is not a JSON array of integers: " +
                                                  engine::PrintableBytes(*text) + "; keeping the current list");
                    else if (auto fault = RangeFault(range, *list); !fault.empty())
                        LogRefused(field.key, fault, "the current list");
                    else this->*ptr = std::move(*list);
                }
            },
            field.member);
        const nlohmann::json now = ToJson()[range.name];
        if (now != before)
            engine::Debug::Log(std::string("[GameConfig] Remote '") + field.key + "' set " + range.name + " to " +
                               Shown(now));
    }
}

// Reads text such as "[1,2,3]" into a list; a lone number, a nested list or a fraction gives
// nullopt. Text over 64 KiB is refused by the parser's limits. Ranges are not checked here, so the
// caller runs RangeFault on the result.
std::optional<std::vector<int>> GameConfig::ParseOfferAdConfig(std::string_view text) {
    const auto json = engine::ParseJson(text, {.maxDepth = 2, .maxBytes = size_t{64} * 1024});
    if (!json) return std::nullopt;
    return AsIntList(*json);
}

}  // namespace Consts
