#pragma once
// A converter with explicit parsing per type and no warnings: enumerations by name
// ignoring case (none on failure), booleans, 16/32/64-bit signed and unsigned integers,
// 32/64-bit floating point (0 or false when the text does not parse), text unchanged,
// lists split at ","; any other type gives none. The game plays with the default one.
#include "game/data/gdl/i_gdl_converter.h"

namespace Lib::Gridlo {

class GDLConverterAOT final : public IGDLConverter {
public:
    GDLValue Convert(std::string_view value, const GDLType& type) override;
};

}  // namespace Lib::Gridlo
