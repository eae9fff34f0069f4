#pragma once
// One named event parameter as the cloud analytics service takes it: text, 64-bit
// integer or 64-bit float. The attribution service takes every value as text.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Zeo::MOD {

struct AnalyticsParameter {
    using Value = std::variant<std::string, int64_t, double>;

    std::string name;
    Value value;

    static AnalyticsParameter Text(std::string name, std::string value) { return {std::move(name), std::move(value)}; }
    static AnalyticsParameter Long(std::string name, int64_t value) { return {std::move(name), value}; }
    static AnalyticsParameter Real(std::string name, double value) { return {std::move(name), value}; }

    // "string", "long" or "double".
    const char* TypeName() const;
    // The value as the attribution service receives it (a real in its shortest exact form).
    std::string ValueText() const;
};

using AnalyticsParameters = std::vector<AnalyticsParameter>;
// Name-value pairs in the order given (attribution partner parameters, text tables).
using ParamTable = std::vector<std::pair<std::string, std::string>>;

// Text of a real the way every analytics text shows it: shortest form that reads back exactly.
std::string RealText(double value);

}  // namespace Zeo::MOD
