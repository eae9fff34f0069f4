// The attribution token table: authored CSV and settings lists, look-up rules.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/services/analytics/token_table.h"
#include "game/services/analytics/zeo_token_attribution.h"

using namespace Zeo::MOD;

namespace {

// Checks how event names are mapped to tokens, from parsing up to the component that serves them.
// FromCsv and FromJson turn text or a settings list into a table, and TokenFor looks names up in
// it. ZeoTokenAttribution starts with the table TokenTable::Load returns and replaces it when
// Initialize receives a list with entries. Bad rows are dropped one at a time, while a bad header
// or an open quote empties the whole table.
TEST(TokenTable, ReadsTheCsvByHeaderNames) {
    engine::LogCapture log;
    // The text mixes line endings, puts the iOS column first, pads a header name with spaces, adds
    // an unknown column and ends without a newline. Quoted fields may hold commas, and a doubled
    // quote stands for one quote.
    const auto table = TokenTable::FromCsv(
        "# authored with the application\r\n"
        "iosToken, eventName ,androidToken,note\r\n"
        "\r\n"
        "i1,level_start,a1,first\r\n"
        "\"i,2\",\"level_end\",\"a\"\"2\",\n"
        ",,a3,\n"  // no event name: reported and skipped
        "i4,level_start,a4\n"
        "i5,main_setting,,\n"
        "i6,rate_submit,\"a6\"");
    // Six data rows minus the one without a name leave five. The repeated level_start row is kept
    // in the list, although look-up never reaches it.
    EXPECT_EQ(table.events().size(), 5u);
    EXPECT_EQ(table.TokenFor("level_start"), "a1");  // the first row wins
    EXPECT_EQ(table.TokenFor("level_end"), "a\"2");
    EXPECT_EQ(table.events()[1].iosToken, "i,2");
    EXPECT_EQ(table.TokenFor("main_setting"), "");
    EXPECT_EQ(table.TokenFor("rate_submit"), "a6");
    EXPECT_EQ(table.TokenFor("Level_start"), "");  // names match exactly
    EXPECT_EQ(table.TokenFor("level_star"), "");
    // The row number counts every line of the text, including the comment, the header and the
    // blank line, which makes the nameless row the sixth.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "row 6 has no event name"));
    // The report names the row but must not print its token.
    for (const auto& line : log.lines()) EXPECT_EQ(line.text.find("a3"), std::string::npos);
}

TEST(TokenTable, RejectsTextWithoutAUsableHeaderOrWithAnOpenQuote) {
    engine::LogCapture log;
    EXPECT_TRUE(TokenTable::FromCsv("level_start,a1\n").empty());
    // An unclosed quote rejects the whole text, not just its row, since the end of the field can't
    // be known.
    EXPECT_TRUE(TokenTable::FromCsv("eventName,androidToken\nlevel_start,\"a1\n").empty());
    EXPECT_TRUE(TokenTable::FromCsv("").empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
}

TEST(TokenTable, ReadsTheModSettingsList) {
    const auto table = TokenTable::FromJson(nlohmann::json::parse(
        R"([{"eventName":"level_start","androidToken":"a1","iosToken":"i1"},{"androidToken":"x"},
            {"eventName":"level_end","androidToken":7},"junk"])"));
    // The entry without a name and the bare string are dropped. The level_end entry stays, with
    // its numeric token read as empty.
    ASSERT_EQ(table.events().size(), 2u);
    EXPECT_EQ(table.TokenFor("level_start"), "a1");
    EXPECT_EQ(table.TokenFor("level_end"), "");
    EXPECT_TRUE(TokenTable::FromJson(nlohmann::json::object()).empty());
}

TEST(TokenTable, TheShippedTableLoadsAndStartsTheAttributionComponent) {
    engine::Engine eng;
    const auto shipped = TokenTable::Load();
    ASSERT_TRUE(shipped.has_value());
    EXPECT_FALSE(shipped->empty());
    // On failure only the event name is printed, not the token.
    for (const auto& e : shipped->events()) EXPECT_FALSE(e.androidToken.empty()) << e.eventName;

    auto& attribution = ZeoTokenAttribution::Instance();
    EXPECT_EQ(attribution.tokenTable().events().size(), shipped->events().size());
    // An empty settings list keeps the authored table; a filled one replaces it.
    attribution.Initialize({}, true, false);
    EXPECT_EQ(attribution.tokenTable().events().size(), shipped->events().size());
    EXPECT_TRUE(attribution.enableTokenAttribution);
    attribution.Initialize({{"main_setting", "tok", ""}}, false, true);
    EXPECT_EQ(attribution.GetToken("main_setting"), "tok");
    // The settings list replaces the table as a whole; it is not merged, so names found only in
    // the authored table no longer resolve.
    EXPECT_EQ(attribution.GetToken("level_start"), "");
    EXPECT_FALSE(attribution.enableTokenAttribution);
    EXPECT_TRUE(attribution.enableDebug);
}

TEST(ZeoKit, ComponentsShareOnePersistentObjectPerEngine) {
    // The second pass builds a new engine after the first is destroyed, which would expose an
    // instance pointer kept from the old one.
    for (int run = 0; run < 2; ++run) {
        engine::Engine eng;
        auto& a = ZeoTokenAttribution::Instance();
        EXPECT_EQ(&a, &ZeoTokenAttribution::Instance());
        EXPECT_EQ(a.gameObject()->name(), "ZeoMOD");
        EXPECT_EQ(engine::GameObject::Find("/ZeoMOD"), a.gameObject());
        EXPECT_EQ(engine::FindObjectsOfType<ZeoTokenAttribution>().size(), 1u);
    }
}

}  // namespace
