#pragma once
// JSON read from outside the program (files, servers, scripts) goes through here: the
// text is refused before any value is built when it is longer than a size limit, nested
// deeper than a depth limit, not valid JSON (bad UTF-8 included) or holds a number that
// overflows a double. Whatever comes back can be walked, copied and written out again
// with recursion that stays shallow.
//
//   auto json = ParseJson(body, {.maxDepth = 32, .maxBytes = size_t{256} * 1024});
//   if (!json) Debug::LogError("settings: " + json.error());
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/result.h"

namespace engine {

struct JsonLimits {
    // Arrays and objects inside one another; the top-level value is level 1.
    std::size_t maxDepth = 256;
    std::size_t maxBytes = 4u << 20;
};

// The reason `text` would be refused, or an empty string when it is within the limits.
std::string CheckJson(std::string_view text, const JsonLimits& limits = {});
bool IsBoundedJson(std::string_view text, const JsonLimits& limits = {});

Result<nlohmann::json> ParseJson(std::string_view text, const JsonLimits& limits = {});
Result<nlohmann::ordered_json> ParseOrderedJson(std::string_view text, const JsonLimits& limits = {});

// At most `maxBytes` of a regular file; a longer file is an error without reading past
// the limit.
Result<std::string> ReadBoundedFile(const std::filesystem::path& path, std::size_t maxBytes);

// `bytes` as printable text for a log line: control characters, NUL and bytes that are
// not UTF-8 become \xNN, and the result is cut at `maxChars` with "..." after it.
std::string PrintableBytes(std::string_view bytes, std::size_t maxChars = 200);

}  // namespace engine
