#pragma once
// The attribution tokens: which events go to the attribution service, and under which
// token. Authored as settings (a CSV in content/, or the `CustomTokenEvents` list of the
// mod settings), never in code.
//
// CSV: a header naming the columns eventName, androidToken, iosToken (any order, other
// columns ignored), then one row per event; fields may be quoted ("" inside quotes is a
// quote); blank lines and lines starting with '#' are skipped.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Zeo::MOD {

struct CustomTokenEvent {
    std::string eventName;
    std::string androidToken;
    std::string iosToken;
};

class TokenTable {
public:
    static constexpr const char* DEFAULT_PATH = "ZeoAttributionTokens.csv";

    TokenTable() = default;
    explicit TokenTable(std::vector<CustomTokenEvent> events) : events_(std::move(events)) {}

    // Rows that cannot be read are reported (row number only) and skipped.
    static TokenTable FromCsv(std::string_view text);
    // An array of {"eventName", "androidToken", "iosToken"} objects.
    static TokenTable FromJson(const nlohmann::json& list);
    // A CSV under the content root; none when it is missing or has no header.
    static std::optional<TokenTable> Load(std::string_view path = DEFAULT_PATH);

    // The androidToken of the first record named exactly `eventName`; empty for none.
    const std::string& TokenFor(std::string_view eventName) const;
    const std::vector<CustomTokenEvent>& events() const { return events_; }
    bool empty() const { return events_.empty(); }

private:
    std::vector<CustomTokenEvent> events_;
};

}  // namespace Zeo::MOD
