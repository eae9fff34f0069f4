#pragma once
// Adds columns to a registered row type: `.Column("Lv", &CostDOB::Lv)`. The member's
// type picks the conversion (see gdl_type.h). Made by GDLRegisterRow / GDL_ROW.
#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "game/data/gdl/gdl_row_type.h"
#include "game/data/gdl/gdl_type.h"
#include "game/data/gdl/gdl_value.h"

namespace Lib::Gridlo {

namespace detail {

// Writes a converted value into a member; a value of the wrong shape (none included)
// leaves the member at its type's default.
template <class M>
void AssignValue(M& target, const GDLValue& value) {
    using T = std::remove_cv_t<M>;
    target = T{};
    if constexpr (std::is_same_v<T, bool>) {
        if (auto* b = std::get_if<bool>(&value.data)) target = *b;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (auto* s = std::get_if<std::string>(&value.data)) target = *s;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (auto* d = std::get_if<double>(&value.data)) target = static_cast<T>(*d);
    } else if constexpr (std::is_integral_v<T>) {
        if (auto* i = std::get_if<int64_t>(&value.data)) target = static_cast<T>(*i);
        else if (auto* u = std::get_if<uint64_t>(&value.data)) target = static_cast<T>(*u);
    } else if constexpr (std::is_enum_v<T>) {
        if (auto* e = std::get_if<GDLEnumValue>(&value.data)) target = static_cast<T>(e->value);
    } else if constexpr (IsVector<T>::value) {
        if (auto* list = std::get_if<GDLList>(&value.data)) {
            target.reserve(list->size());
            for (const GDLValue& item : *list) {
                typename T::value_type element{};
                AssignValue(element, item);
                target.push_back(std::move(element));
            }
        }
    }
}

}  // namespace detail

template <class T>
class GDLRowBuilder {
public:
    explicit GDLRowBuilder(GDLRowType& entry) : entry_(&entry) {}

    template <class M>
    GDLRowBuilder& Column(std::string name, M T::*member) {
        entry_->columns_.push_back(GDLColumn{
            std::move(name), &GDLTypeOf<M>(),
            [member](void* row, const GDLValue& value) { detail::AssignValue(static_cast<T*>(row)->*member, value); }});
        return *this;
    }

    const GDLRowType& Entry() const { return *entry_; }

private:
    GDLRowType* entry_;
};

}  // namespace Lib::Gridlo
