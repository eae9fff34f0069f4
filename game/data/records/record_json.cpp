/*
 * Turns the player records into JSON text and back, losing as little as possible when a text is
 * damaged. On the way in, ParseObject checks the size and outline, parses each member separately
 * and gathers the readable ones in one object; a MemberReader over that object then checks type
 * and range and hands the values to a default-constructed record. A failure inside a member costs
 * that member or entry, while a broken outline ends the read with an error. Writing copies the
 * fields into an ordered object. The member names tie each Write to its reader, so a rename has to
 * be made in both.
 */
#include "game/data/records/record_json.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/bounded_json.h"
#include "engine/core/log.h"
#include "engine/store/json_members.h"

namespace Puzzle::Data {
namespace {

using Json = nlohmann::ordered_json;

// Upper bound for the keys of Units. The warning in Units spells out "0 to 14", so the two have to
// change together.
constexpr int kGridCells = 15;
// Each race has levels 0 .. CONST::MAX_UNIT_LEVEL - 1.
constexpr int kHighestUnitLevel = 10;
// Counters and level indexes the game only ever raises from 0. A stored one above this
// is damage; the cap also keeps every "+ 1" the game makes on them inside an int.
constexpr int kHighestCount = 1'000'000'000;

// With the library's default handler, dump throws on a string that is not valid UTF-8; replace
// writes the substitution character instead, so such text cannot interrupt a save or the building
// of a warning. The indent of -1 keeps everything on one line.
std::string Dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }
// A value for a warning: a long one is cut.
std::string Shown(const Json& json) { return engine::CutText(Dump(json), 200); }

// Starts from an explicit array because a default Json is null: an empty list would then be stored
// as null, which List refuses on reading, and the new-record value would come back in place of the
// empty list.
Json IntList(const std::vector<int>& list) {
    Json array = Json::array();
    for (int v : list) array.push_back(v);
    return array;
}

// Reads the members of one stored object; every member it cannot take is reported
// once as a warning naming the record and left out.
class MemberReader {
public:
    // Keeps a reference to the object and a view of the name, not copies, so both have to outlive
    // the reader. The Read functions hold the parsed object in a local and pass a literal.
    MemberReader(const Json& object, std::string_view record) : object_(object), record_(record) {}

    // The base of Level, Count and SignedCount. Like the other scalar readers, it writes to out
    // only after every check has passed, so a caller may pass a record field directly and it keeps
    // its default on failure.
    bool Int(const char* name, int& out) const {
        const Json* value = Find(name);
        if (!value) return false;
        int64_t wide = 0;
        // The range is checked on the 64-bit value before narrowing: 3000000000 is dropped here,
        // where a plain cast would turn it into a different number.
        if (!ToInt64(*value, wide) || wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
            return Drop(name, "expected a 32-bit integer, found " + Shown(*value));
        out = static_cast<int>(wide);
        return true;
    }

    // A wallet: a whole number from 0 up.
    bool Amount(const char* name, int64_t& out) const {
        const Json* value = Find(name);
        if (!value) return false;
        int64_t amount = 0;
        if (!ToInt64(*value, amount)) return Drop(name, "expected a 64-bit integer, found " + Shown(*value));
        if (amount < 0) return Drop(name, "an amount cannot be negative, found " + std::to_string(amount));
        out = amount;
        return true;
    }

    // Reads into a local first, because Int would already have stored a negative or too large
    // value in out before the bounds are checked. Count and SignedCount do the same.
    bool Level(const char* name, int& out) const {
        int level = 0;
        if (!Int(name, level)) return false;
        if (level < 0) return Drop(name, "a level cannot be negative, found " + std::to_string(level));
        if (level > kHighestCount)
            return Drop(name,
                        "a level is at most " + std::to_string(kHighestCount) + ", found " + std::to_string(level));
        out = level;
        return true;
    }

    // A counter: a whole number from 0 to kHighestCount.
    bool Count(const char* name, int& out) const {
        int count = 0;
        if (!Int(name, count)) return false;
        if (count < 0 || count > kHighestCount)
            return Drop(name, "a count is 0 to " + std::to_string(kHighestCount) + ", found " + std::to_string(count));
        out = count;
        return true;
    }

    // A counter the game also lowers below zero (free uses taken on credit).
    bool SignedCount(const char* name, int& out) const {
        int count = 0;
        if (!Int(name, count)) return false;
        if (count < -kHighestCount || count > kHighestCount)
            return Drop(name, "a count is " + std::to_string(-kHighestCount) + " to " + std::to_string(kHighestCount) +
                                  ", found " + std::to_string(count));
        out = count;
        return true;
    }

    // The type is tested first because get<bool> throws on any other type. Numbers are not
    // converted, so a stored 0 or 1 is dropped.
    bool Bool(const char* name, bool& out) const {
        const Json* value = Find(name);
        if (!value) return false;
        if (!value->is_boolean()) return Drop(name, "expected true or false, found " + Shown(*value));
        out = value->get<bool>();
        return true;
    }

    bool Date(const char* name, DateTime& out) const {
        const Json* value = Find(name);
        if (!value) return false;
        std::optional<DateTime> date;
        // get_ref throws when the value is not a string, hence the test. A value of another type
        // and a string that Parse refuses both leave date empty and share the warning below.
        if (value->is_string()) date = DateTime::Parse(value->get_ref<const std::string&>());
        if (!date) return Drop(name, "expected a date and time, found " + Shown(*value));
        out = *date;
        return true;
    }

    // Elements outside [lowest, highest] are dropped with a warning.
    bool List(const char* name, std::vector<int>& out, int lowest, int highest) const {
        const Json* value = Find(name);
        if (!value) return false;
        if (!value->is_array()) return Drop(name, "expected a list of integers, found " + Shown(*value));
        // Cleared only once the value is known to be an array, so a member of the wrong type
        // leaves the new-record list in place, while a stored [] empties it.
        out.clear();
        // Each element is judged alone, and the survivors keep their order and any repeats. With
        // bounds 0 to 10, [0, 11, "x", 2] gives 0 and 2 and two warnings.
        for (const Json& element : *value) {
            int64_t v = 0;
            if (!ToInt64(element, v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                Warn(std::string("dropped an element of \"") + name + "\": expected a 32-bit integer, found " +
                     Shown(element));
            else if (v < lowest || v > highest)
                Warn(std::string("dropped an element of \"") + name + "\": " + std::to_string(v) + " is outside " +
                     std::to_string(lowest) + " to " + std::to_string(highest));
            else out.push_back(static_cast<int>(v));
        }
        return true;
    }

    // Rebuilds the grid entry by entry; a bad entry leaves its cell empty and the others still
    // load. The result is true even when every entry was dropped, since the member itself was
    // usable.
    bool Units(const char* name, std::map<int, UnitEntity>& out) const {
        const Json* value = Find(name);
        if (!value) return false;
        if (!value->is_object()) return Drop(name, "expected an object of cells, found " + Shown(*value));
        out.clear();
        for (const auto& [key, entry] : value->items()) {
            // The init-capture gives the structured binding a plain name, as some compilers refuse
            // to capture a binding directly. The reason is passed as a format argument, so braces
            // inside it are not taken for placeholders.
            const auto drop = [&, &cellKey = key](const std::string& why) {
                Warn(fmt::format("dropped the unit at \"{}\" of \"{}\": {}", cellKey, name, why));
            };
            int cell = -1;
            const char* first = key.data();
            const char* last = first + key.size();
            const auto [end, error] = std::from_chars(first, last, cell);
            // from_chars skips no spaces and takes no plus sign, so " 3" and "+3" fail, "3x" stops
            // before the end, and a number too big for int sets the error. The minus sign needs
            // its own test because "-0" would otherwise pass as cell 0.
            if (key.empty() || key[0] == '-' || error != std::errc() || end != last || cell >= kGridCells) {
                drop("a cell index is 0 to 14");
                continue;
            }
            // Different keys can name one cell: "3" and "03" both parse to 3. The entry that comes
            // first in the stored order keeps the cell.
            if (out.count(cell)) {
                drop("the cell already has a unit");
                continue;
            }
            int64_t level = 0, race = 0;
            // The order of the tests matters: operator[] on a const object requires the key to
            // exist, so contains has to come first. Further members of the entry are ignored.
            if (!entry.is_object() || !entry.contains("level") || !entry.contains("race") ||
                !ToInt64(entry["level"], level) || !ToInt64(entry["race"], race)) {
                drop("expected {\"level\":<integer>,\"race\":<integer>}, found " + Shown(entry));
                continue;
            }
            if (level < 0 || level > kHighestUnitLevel) {
                drop("level " + std::to_string(level) + " is outside 0 to " + std::to_string(kHighestUnitLevel));
                continue;
            }
            // Race is compared as a 64-bit number and cast only after it matched a known value, so
            // a huge number cannot be narrowed into a valid race. Boss is a real race and
            // therefore gets its own message.
            if (race == static_cast<int64_t>(Entity::Race::Boss)) {
                drop("a boss cannot stand on the player's grid");
                continue;
            }
            if (race != static_cast<int64_t>(Entity::Race::Ranger) &&
                race != static_cast<int64_t>(Entity::Race::Melee)) {
                drop("race " + std::to_string(race) + " is not a race");
                continue;
            }
            // Both casts are lossless here: level is within 0 to 10 and race equals Ranger or
            // Melee.
            out[cell] = UnitEntity{static_cast<int>(level), static_cast<Entity::Race>(race)};
        }
        return true;
    }

private:
    // A missing member gives nullptr, and the readers then return false without a warning, since
    // older or shorter texts are acceptable. A stored null is found and dropped with a warning as
    // a wrong type. The pointer is valid as long as the object is unchanged.
    const Json* Find(const char* name) const {
        const auto it = object_.find(name);
        return it == object_.end() ? nullptr : &*it;
    }

    // Integers, and numbers written with a fraction of zero (3.0), within int64.
    static bool ToInt64(const Json& value, int64_t& out) {
        // is_number_integer is also true for unsigned values, so the second test leaves just the
        // signed ones. The library's parser stores -5 as signed and 5 as unsigned, which is why
        // both branches are needed.
        if (value.is_number_integer() && !value.is_number_unsigned()) {
            out = value.get<int64_t>();
            return true;
        }
        if (value.is_number_unsigned()) {
            const uint64_t u = value.get<uint64_t>();
            // Without this test, 9223372036854775808, one above the int64 maximum, would turn
            // negative in the cast.
            if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
            out = static_cast<int64_t>(u);
            return true;
        }
        if (value.is_number_float()) {
            // Accepts 1e3 as 1000 and refuses 2.5. The checks must precede the cast, because
            // converting a double outside the int64 range is undefined behaviour.
            const double d = value.get<double>();
            // 2^63 itself is out of range; every double below it converts exactly.
            if (!std::isfinite(d) || d != std::trunc(d) || d < -0x1p63 || d >= 0x1p63) return false;
            out = static_cast<int64_t>(d);
            return true;
        }
        return false;
    }

    // Returns false so that a reader can warn and fail in a single return statement.
    bool Drop(const char* name, const std::string& why) const {
        Warn(std::string("dropped \"") + name + "\": " + why);
        return false;
    }
    void Warn(const std::string& message) const { engine::Debug::LogWarning(std::string(record_) + ": " + message); }

    const Json& object_;
    std::string_view record_;
};

// Records are a few levels deep and a few KB; far more is damage.
constexpr std::size_t kMaxRecordBytes = 1u << 20;
// Units, an object of objects, is the deepest member that Write produces, so this leaves ample
// room.
constexpr std::size_t kMaxMemberDepth = 8;

// Parses `text` into an object member by member, so that a member the bounded parser
// refuses (nested far too deep, a number out of range, text that is not UTF-8) is
// dropped with a warning and the rest of the record still loads. A text that is not one
// whole object gives an error.
engine::Result<Json> ParseObject(std::string_view text, std::string_view record) {
    // Checked before the text is split, so an oversized one is refused without being walked.
    // Exactly 1048576 bytes still pass.
    if (text.size() > kMaxRecordBytes)
        return engine::Error{"the text is " + std::to_string(text.size()) + " bytes, more than the limit of " +
                             std::to_string(kMaxRecordBytes)};
    const engine::JsonMembers split = engine::SplitJsonObject(text);
    if (!split.damage.empty()) return engine::Error{split.damage};
    Json object = Json::object();
    const auto warn = [&](const std::string& message) {
        engine::Debug::LogWarning(std::string(record) + ": " + message);
    };
    for (const engine::JsonMember& member : split.members) {
        auto key = engine::ParseOrderedJson(member.key, {.maxDepth = 1, .maxBytes = kMaxRecordBytes});
        if (!key || !key->is_string()) {
            warn("dropped a member whose name " + engine::PrintableBytes(member.key, 80) + " is not valid text");
            continue;
        }
        const std::string& name = key->get_ref<const std::string&>();
        auto value = engine::ParseOrderedJson(member.value, {.maxDepth = kMaxMemberDepth, .maxBytes = kMaxRecordBytes});
        if (!value) {
            warn("dropped \"" + engine::PrintableBytes(name, 80) + "\": its value " + value.error());
            continue;
        }
        // If a name occurs twice, the later readable value replaces the earlier one; a later one
        // that cannot be parsed was skipped above and leaves the earlier in place.
        object[name] = std::move(value).value();
    }
    return object;
}

}  // namespace

// Members appear in the order of these assignments, because ordered_json keeps insertion order. A
// name that differs from the one in ReadUserData would load as missing, without a warning.
std::string RecordJson::Write(const UserData& r) {
    Json json = Json::object();
    json["CurrentLevel"] = r.CurrentLevel();
    json["Gem"] = r.Gem();
    json["Key"] = r.Key();
    json["IsFirstOpen"] = r.IsFirstOpen();
    json["ReceiveFirstOpenGem"] = r.ReceiveFirstOpenGem();
    json["IsFirstTimePlaying"] = r.IsFirstTimePlaying();
    json["IsShowIntro"] = r.IsShowIntro();
    json["IsAcceptGDPR"] = r.IsAcceptGDPR();
    json["IsSubscribe"] = r.IsSubscribe();
    json["IsReceiveFreeSkin"] = r.IsReceiveFreeSkin();
    return Dump(json);
}

std::string RecordJson::Write(const SettingData& r) {
    Json json = Json::object();
    json["HasRate"] = r.HasRate();
    json["Sound"] = r.Sound();
    json["Music"] = r.Music();
    json["Notification"] = r.Notification();
    json["Vibration"] = r.Vibration();
    return Dump(json);
}

std::string RecordJson::Write(const SaveGameData& r) {
    Json json = Json::object();
    json["NumLevelCompleted"] = r.NumLevelCompleted;
    json["NumVideoAdView"] = r.NumVideoAdView;
    json["NumInterAdView"] = r.NumInterAdView;
    json["UserActiveSession"] = r.UserActiveSession;
    json["UserActiveDay"] = r.UserActiveDay;
    // Stored as text that Date hands to DateTime::Parse, so ToString and Parse have to stay a
    // matching pair.
    json["LastActiveDateTime"] = r.LastActiveDateTime.ToString();
    json["LastOfflineDateTime"] = r.LastOfflineDateTime.ToString();
    json["tutorialComplete"] = IntList(r.tutorialComplete);
    json["justDefeated"] = r.justDefeated;
    json["humanOwned"] = r.humanOwned;
    json["beastOwned"] = r.beastOwned;
    json["lastFreeUnitLevel"] = r.lastFreeUnitLevel;
    json["defeatTimes"] = r.defeatTimes;
    json["receiveFreeSpin"] = r.receiveFreeSpin;
    json["showDelete"] = r.showDelete;
    json["showFormat"] = r.showFormat;
    json["formatFreeCount"] = r.formatFreeCount;
    json["humanUnlocked"] = IntList(r.humanUnlocked);
    json["beastUnlocked"] = IntList(r.beastUnlocked);
    json["bossPopupClosed"] = IntList(r.bossPopupClosed);
    Json units = Json::object();
    // The map iterates by ascending cell, so equal grids give equal text. A level 2 unit in cell 3
    // becomes the member "3" holding level 2 and the number of its race.
    for (const auto& [cell, unit] : r.Units)
        units[std::to_string(cell)] = Json{{"level", unit.level}, {"race", static_cast<int>(unit.race)}};
    json["Units"] = std::move(units);
    return Dump(json);
}

engine::Result<UserData> RecordJson::ReadUserData(std::string_view text) {
    auto parsed = ParseObject(text, "UserData");
    if (!parsed) return engine::Error{parsed.error()};
    const MemberReader in(*parsed, "UserData");
    UserData r;
    // Through the setters, as a stored record is applied; OnValueChanged is still empty.
    if (int v = 0; in.Level("CurrentLevel", v)) r.SetCurrentLevel(v);
    if (int64_t v = 0; in.Amount("Gem", v)) r.SetGem(v);
    if (int v = 0; in.Count("Key", v)) r.SetKey(v);
    // The initial false is a placeholder, not a default: when Bool fails, the setter is skipped
    // and the field keeps its own initial value, which is true for IsFirstOpen.
    if (bool v = false; in.Bool("IsFirstOpen", v)) r.SetIsFirstOpen(v);
    if (bool v = false; in.Bool("ReceiveFirstOpenGem", v)) r.SetReceiveFirstOpenGem(v);
    if (bool v = false; in.Bool("IsFirstTimePlaying", v)) r.SetIsFirstTimePlaying(v);
    if (bool v = false; in.Bool("IsShowIntro", v)) r.SetIsShowIntro(v);
    if (bool v = false; in.Bool("IsAcceptGDPR", v)) r.SetIsAcceptGDPR(v);
    if (bool v = false; in.Bool("IsSubscribe", v)) r.SetIsSubscribe(v);
    if (bool v = false; in.Bool("IsReceiveFreeSkin", v)) r.SetIsReceiveFreeSkin(v);
    return r;
}

// Works as ReadUserData does. Sound, Music and Notification stay on when their members are missing
// or dropped, as a new SettingData has them on.
engine::Result<SettingData> RecordJson::ReadSettingData(std::string_view text) {
    auto parsed = ParseObject(text, "SettingData");
    if (!parsed) return engine::Error{parsed.error()};
    const MemberReader in(*parsed, "SettingData");
    SettingData r;
    if (bool v = false; in.Bool("HasRate", v)) r.SetHasRate(v);
    if (bool v = false; in.Bool("Sound", v)) r.SetSound(v);
    if (bool v = false; in.Bool("Music", v)) r.SetMusic(v);
    if (bool v = false; in.Bool("Notification", v)) r.SetNotification(v);
    if (bool v = false; in.Bool("Vibration", v)) r.SetVibration(v);
    return r;
}

engine::Result<SaveGameData> RecordJson::ReadSaveGameData(std::string_view text) {
    auto parsed = ParseObject(text, "SaveGameData");
    if (!parsed) return engine::Error{parsed.error()};
    const MemberReader in(*parsed, "SaveGameData");
    SaveGameData r;
    // The fields are public and have no setters, so the readers fill them in place. The returned
    // flags can be ignored because a failed read leaves the field at its new-record value.
    in.Count("NumLevelCompleted", r.NumLevelCompleted);
    in.Count("NumVideoAdView", r.NumVideoAdView);
    in.Count("NumInterAdView", r.NumInterAdView);
    in.Count("UserActiveSession", r.UserActiveSession);
    in.Count("UserActiveDay", r.UserActiveDay);
    in.Date("LastActiveDateTime", r.LastActiveDateTime);
    in.Date("LastOfflineDateTime", r.LastOfflineDateTime);
    in.List("tutorialComplete", r.tutorialComplete, 0, kHighestCount);
    in.Bool("justDefeated", r.justDefeated);
    in.Count("humanOwned", r.humanOwned);
    in.Count("beastOwned", r.beastOwned);
    in.Level("lastFreeUnitLevel", r.lastFreeUnitLevel);
    in.Count("defeatTimes", r.defeatTimes);
    in.Bool("receiveFreeSpin", r.receiveFreeSpin);
    in.Bool("showDelete", r.showDelete);
    in.Bool("showFormat", r.showFormat);
    // Each use of the formation before its introduction takes one below zero.
    in.SignedCount("formatFreeCount", r.formatFreeCount);
    // Bounded by the same highest level as the units on the grid, whereas the id and level-number
    // lists use the much wider counter limit.
    in.List("humanUnlocked", r.humanUnlocked, 0, kHighestUnitLevel);
    in.List("beastUnlocked", r.beastUnlocked, 0, kHighestUnitLevel);
    in.List("bossPopupClosed", r.bossPopupClosed, 0, kHighestCount);
    in.Units("Units", r.Units);
    return r;
}

}  // namespace Puzzle::Data
