/*
 * Turns a typed event parameter into its type name and its text.
 */
#include "game/services/analytics/analytics_parameter.h"

#include <fmt/format.h>

namespace Zeo::MOD {

const char* AnalyticsParameter::TypeName() const {
    // The cases follow the order of types in the Value variant; reordering it would mislabel
    // values.
    switch (value.index()) {
        case 0: return "string";
        case 1: return "long";
        default: return "double";
    }
}

std::string AnalyticsParameter::ValueText() const {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* number = std::get_if<int64_t>(&value)) return std::to_string(*number);
    return RealText(std::get<double>(value));
}

// Formatted without a precision, 0.1 stays "0.1".
std::string RealText(double value) { return fmt::format("{}", value); }

}  // namespace Zeo::MOD
