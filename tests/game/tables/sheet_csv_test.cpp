/*
 * Checks the CSV reader and writer that sheets pass through. Parse turns text into lines of cells,
 * or returns an error message, and Write must produce text that Parse reads back unchanged.
 */
#include "game/data/tables/sheet_csv.h"

#include <gtest/gtest.h>

namespace {

using Puzzle::Data::SheetCsv;
using Lines = std::vector<SheetCsv::Line>;

TEST(SheetCsv, ReadsWhatSpreadsheetsWrite) {
    struct Case {
        const char* name;
        const char* text;
        Lines lines;
    };
    // A final line break closes the last line without adding another, while a blank line in
    // between is kept as one empty cell. Empty text yields no lines at all, unlike a quoted empty
    // cell, which yields one.
    const Case cases[] = {
        {"plain", "Lv,Cost\n1,100\n", {{"Lv", "Cost"}, {"1", "100"}}},
        {"no final line break", "Lv,Cost\n1,100", {{"Lv", "Cost"}, {"1", "100"}}},
        {"windows line ends and a byte order mark", "\xEF\xBB\xBFLv,Cost\r\n1,100\r\n", {{"Lv", "Cost"}, {"1", "100"}}},
        {"empty cells kept", "a,,c,\n", {{"a", "", "c", ""}}},
        {"quoted comma, quote and line break",
         "\"1,,2\",\"say \"\"hi\"\"\",\"two\nlines\"\n",
         {{"1,,2", "say \"hi\"", "two\nlines"}}},
        {"a quoted empty cell alone", "\"\"", {{""}}},
        {"a lone carriage return stays in its cell", "a\rb\n", {{"a\rb"}}},
        {"blank line", "a\n\nb\n", {{"a"}, {""}, {"b"}}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases) {
        const auto parsed = SheetCsv::Parse(c.text);
        ASSERT_TRUE(parsed) << c.name << ": " << parsed.error();
        EXPECT_EQ(*parsed, c.lines) << c.name;
    }
}

TEST(SheetCsv, AnUnclosedQuoteIsAnError) {
    const auto parsed = SheetCsv::Parse("Lv,Cost\n1,\"100\n2,200\n");
    ASSERT_FALSE(parsed);
    // The open quote swallows the rest of the text, so the error has to name the line where it
    // began, not the end.
    EXPECT_NE(parsed.error().find("line 2"), std::string::npos) << parsed.error();
}

TEST(SheetCsv, WritesTextThatReadsBackTheSame) {
    // These cells hold what would break unquoted output: quotes, commas, a line break and a lone
    // carriage return.
    const Lines lines = {{"Lv", "Note", "List"}, {"1", "a \"b\"", "1,,2"}, {"2", "", "x\ny"}, {"3", "\r", ""}};
    const std::string text = SheetCsv::Write(lines);
    EXPECT_EQ(text.substr(0, 13), "Lv,Note,List\n");
    EXPECT_NE(text.find("1,\"a \"\"b\"\"\",\"1,,2\"\n"), std::string::npos) << text;
    const auto parsed = SheetCsv::Parse(text);
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(*parsed, lines);
}

}  // namespace
