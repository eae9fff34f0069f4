#pragma once
// The cell types a row column may have, as the converters see them. `GDLTypeOf<M>()`
// describes a member type: bool, (u)int16/32/64, float, double, std::string, an
// enumeration registered with GDLRegisterEnum, std::vector of any of these. Any other
// member type is "Unsupported": its cells convert to nothing and the default converter
// warns that it has no converter for it.
//
//   GDLRegisterEnum<Race>({{"Ranger", Race::Ranger}, {"Melee", Race::Melee}});
#include <cstdint>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/type_name.h"

namespace Lib::Gridlo {

enum class GDLTypeKind {
    Unsupported,
    Bool,
    Int16,
    UInt16,
    Int32,
    UInt32,
    Int64,
    UInt64,
    Single,
    Double,
    String,
    Enum,
    List
};

struct GDLEnumMember {
    std::string name;
    int64_t value = 0;
};

struct GDLType {
    GDLTypeKind kind = GDLTypeKind::Unsupported;
    std::string name;                    // "Int32", "String", "List<Int32>", the enum's name
    const GDLType* element = nullptr;    // List: the element type
    std::vector<GDLEnumMember> members;  // Enum: in declaration order
};

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

const GDLType& BuiltinType(GDLTypeKind kind);
GDLType MakeListType(const GDLType& element);
}  // namespace detail

template <class M>
const GDLType& GDLTypeOf() {
    using T = std::remove_cv_t<M>;
    if constexpr (std::is_same_v<T, bool>) return detail::BuiltinType(GDLTypeKind::Bool);
    else if constexpr (std::is_same_v<T, std::string>) return detail::BuiltinType(GDLTypeKind::String);
    else if constexpr (std::is_same_v<T, float>) return detail::BuiltinType(GDLTypeKind::Single);
    else if constexpr (std::is_same_v<T, double>) return detail::BuiltinType(GDLTypeKind::Double);
    else if constexpr (std::is_integral_v<T> && sizeof(T) == 2)
        return detail::BuiltinType(std::is_signed_v<T> ? GDLTypeKind::Int16 : GDLTypeKind::UInt16);
    else if constexpr (std::is_integral_v<T> && sizeof(T) == 4)
        return detail::BuiltinType(std::is_signed_v<T> ? GDLTypeKind::Int32 : GDLTypeKind::UInt32);
    else if constexpr (std::is_integral_v<T> && sizeof(T) == 8)
        return detail::BuiltinType(std::is_signed_v<T> ? GDLTypeKind::Int64 : GDLTypeKind::UInt64);
    else if constexpr (detail::IsVector<T>::value) {
        static const GDLType list = detail::MakeListType(GDLTypeOf<typename T::value_type>());
        return list;
    } else {
        // Enumerations start unsupported and become Enum when registered; the object
        // stays where it is, so columns bound before the registration see it too.
        static GDLType type{GDLTypeKind::Unsupported, engine::ShortTypeName(typeid(T)), nullptr, {}};
        return type;
    }
}

// Gives an enumeration its member names (for both converters and for row keys).
template <class E>
requires std::is_enum_v<E>
void GDLRegisterEnum(std::initializer_list<std::pair<const char*, E>> members) {
    auto& type = const_cast<GDLType&>(GDLTypeOf<E>());
    type.kind = GDLTypeKind::Enum;
    type.members.clear();
    for (const auto& [name, value] : members) type.members.push_back({name, static_cast<int64_t>(value)});
}

}  // namespace Lib::Gridlo
