#pragma once
// Row types used only by these tests (the game's own rows live with its tables).
#include <cstdint>
#include <string>
#include <vector>

namespace gdltest {

enum class Side { Left = 0, Right = 1, Middle = 2 };
enum class Unnamed { A = 0, B = 1 };  // never given member names
struct Point {
    float x = 0, y = 0;
};

// Registered as "PriceRow": the shape of a price table.
struct PriceRow {
    int Lv = 0;
    int Cost = 0;
    int IncPerUnit = 0;
    friend bool operator==(const PriceRow&, const PriceRow&) = default;
};

// Registered as "AllTypesRow": one column of every kind the converters know.
struct AllTypesRow {
    bool Flag = false;
    int16_t S16 = 0;
    uint16_t U16 = 0;
    int I32 = 0;
    uint32_t U32 = 0;
    int64_t I64 = 0;
    uint64_t U64 = 0;
    float F = 0;
    double D = 0;
    std::string Text;
    Side side = Side::Left;
    std::vector<int> Ints;
    std::vector<std::string> Words;
    std::vector<Side> Sides;
    Unnamed unnamed = Unnamed::A;
    Point point;
    int Untouched = 5;  // no cell in the tests: keeps its default
};

// Registered as "NamedRow": a text key column spelt "ID".
struct NamedRow {
    std::string ID;
    int Value = 0;
};

// Registered as "NumberedRow": an integer key column spelt "id".
struct NumberedRow {
    int id = 0;
    std::string Name;
};

}  // namespace gdltest
