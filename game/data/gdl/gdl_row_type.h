#pragma once
// A registered row type: its class name (what a sheet descriptor's TargetClass names),
// a factory for an empty row, and its columns in declaration order. C++ has no
// reflection, so a row type lists its columns itself (see gdl_row_registry.h).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "game/data/gdl/gdl_type.h"
#include "game/data/gdl/gdl_value.h"

namespace Lib::Gridlo {

struct GDLColumn {
    std::string name;  // the column header, matched exactly
    const GDLType* type = nullptr;
    // Stores a converted value into a row of the type (none: the type's default).
    std::function<void(void* row, const GDLValue& value)> set;
};

class GDLRowType {
public:
    GDLRowType(std::string name, std::type_index type, std::function<std::shared_ptr<void>()> create)
        : name_(std::move(name)), type_(type), create_(std::move(create)) {}

    const std::string& Name() const { return name_; }
    std::type_index Type() const { return type_; }
    const std::vector<GDLColumn>& Columns() const { return columns_; }
    std::shared_ptr<void> Create() const { return create_(); }

    // The first column called "id" in any letter case, or none.
    const GDLColumn* IdColumn() const;

private:
    friend class GDLRowRegistry;
    template <class T>
    friend class GDLRowBuilder;

    std::string name_;
    std::type_index type_;
    std::function<std::shared_ptr<void>()> create_;
    std::vector<GDLColumn> columns_;
};

}  // namespace Lib::Gridlo
