#pragma once
// The members of a JSON object, split apart before any of them is read, so that one
// member that cannot be read costs that member only. The split walks the text once with
// a stack of its own (never the call stack), whatever the nesting: each member comes
// back as its key's token (quotes and escapes included) and its value's text, for the
// caller to parse with the limits it wants.
//
//   {"a": 1, "b": [true, {"c": null}], "d": "x"}   ->  "a" 1 | "b" [true, {"c": null}] | "d" "x"
//
// Where the object's own shape breaks (no opening brace, a member without a colon, a
// value cut off by the end of the text, brackets that do not match, text after the
// closing brace), the members before the break are still given, and `damage` says
// where and why it broke.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct JsonMember {
    std::string_view key;    // the key's token, with its quotes
    std::string_view value;  // the value's text, without the spaces around it
};

struct JsonMembers {
    std::vector<JsonMember> members;
    std::string damage;  // empty when the whole text is one object
};

JsonMembers SplitJsonObject(std::string_view text);

// `bytes` with every byte that is not part of well-formed UTF-8 written as \xNN; the
// rest is left as it is.
std::string EscapeInvalidUtf8(std::string_view bytes);

// `text` cut to at most `maxBytes` on a character boundary, with "..." after a cut.
std::string CutText(std::string_view text, std::size_t maxBytes);

}  // namespace engine
