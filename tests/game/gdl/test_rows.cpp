/*
 * Puts the test row structs and the names of Side into the row registry through namespace-scope
 * initializers, so no test has to call a setup function. Each chain pairs a column's text with a
 * member pointer.
 */
#include "tests/game/gdl/test_rows.h"

#include "game/data/gdl/gdl_row_registry.h"

namespace gdltest {
namespace {

// The bool exists just so that its initializer runs the registration. Unnamed is left out, which
// keeps the "unnamed" column an enum without names.
const bool sidesNamed = [] {
    Lib::Gridlo::GDLRegisterEnum<Side>({{"Left", Side::Left}, {"Right", Side::Right}, {"Middle", Side::Middle}});
    return true;
}();

}  // namespace

GDL_ROW(PriceRow, "PriceRow")
    .Column("Lv", &PriceRow::Lv)
    .Column("Cost", &PriceRow::Cost)
    .Column("IncPerUnit", &PriceRow::IncPerUnit);

GDL_ROW(AllTypesRow, "AllTypesRow")
    .Column("Flag", &AllTypesRow::Flag)
    .Column("S16", &AllTypesRow::S16)
    .Column("U16", &AllTypesRow::U16)
    .Column("I32", &AllTypesRow::I32)
    .Column("U32", &AllTypesRow::U32)
    .Column("I64", &AllTypesRow::I64)
    .Column("U64", &AllTypesRow::U64)
    .Column("F", &AllTypesRow::F)
    .Column("D", &AllTypesRow::D)
    .Column("Text", &AllTypesRow::Text)
    .Column("side", &AllTypesRow::side)
    .Column("Ints", &AllTypesRow::Ints)
    .Column("Words", &AllTypesRow::Words)
    .Column("Sides", &AllTypesRow::Sides)
    .Column("unnamed", &AllTypesRow::unnamed)
    .Column("point", &AllTypesRow::point)
    .Column("Untouched", &AllTypesRow::Untouched);

// Key columns differ in case here: "ID" for text, "id" for the integer.
GDL_ROW(NamedRow, "NamedRow").Column("ID", &NamedRow::ID).Column("Value", &NamedRow::Value);

GDL_ROW(NumberedRow, "NumberedRow").Column("id", &NumberedRow::id).Column("Name", &NumberedRow::Name);

}  // namespace gdltest
