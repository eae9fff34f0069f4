#pragma once
// The default cell conversion:
//   ""            -> the type's default (0, false, none for text and lists)
//   text column   -> the text unchanged
//   list column   -> split at every "," (no trimming, empty parts kept), each part converted
//   anything else -> its standard text form: decimal integers and floating point,
//                    booleans "True"/"False" in any case, enumerations by exact member
//                    name; a text that does not convert gives the default, and a type
//                    with no conversion logs a warning and gives the default.
#include "game/data/gdl/i_gdl_converter.h"

namespace Lib::Gridlo {

class GDLConverterDefault final : public IGDLConverter {
public:
    GDLValue Convert(std::string_view value, const GDLType& type) override;
};

}  // namespace Lib::Gridlo
