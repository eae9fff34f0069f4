#pragma once
// Names -> row types, so that a sheet descriptor's TargetClass text finds its type.
//
// Register a row type once, listing its columns in declaration order:
//
//   struct CostDOB { int Lv = 0; int Cost = 0; int IncPerUnit = 0; };
//
//   GDL_ROW(CostDOB, "CostDOB")
//       .Column("Lv", &CostDOB::Lv)
//       .Column("Cost", &CostDOB::Cost)
//       .Column("IncPerUnit", &CostDOB::IncPerUnit);
//
// GDL_ROW registers while static objects are built. Put it in a .cpp that is linked
// whenever the rows are read (the manager that loads the asset, for instance): a
// .cpp of a static library that holds nothing but registrations is left out by the
// linker. The same chain without the macro, `GDLRegisterRow<CostDOB>("CostDOB")...;`,
// registers at the point it runs; registering a name again replaces its columns.
//
// A row type needs a default constructor and copy construction; members may be of any
// type GDLTypeOf describes. Main thread only, like the rest of the library.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "game/data/gdl/gdl_row_builder.h"
#include "game/data/gdl/gdl_row_type.h"

namespace Lib::Gridlo {

class GDLRowRegistry {
public:
    static GDLRowRegistry& Instance();

    // Creates or resets (columns cleared) the entry for `className`.
    GDLRowType& Add(std::string className, std::type_index type, std::function<std::shared_ptr<void>()> create);
    const GDLRowType* Find(std::string_view className) const;
    const GDLRowType* Find(std::type_index type) const;

private:
    std::vector<std::unique_ptr<GDLRowType>> types_;  // stable addresses for rows and descriptors
};

// The check takes the move below, inside a template, for a read.
template <class T>
GDLRowBuilder<T> GDLRegisterRow(std::string className) {  // NOLINT(performance-unnecessary-value-param)
    return GDLRowBuilder<T>(GDLRowRegistry::Instance().Add(std::move(className), std::type_index(typeid(T)), [] {
        return std::static_pointer_cast<void>(std::make_shared<T>());
    }));
}

// What GDL_ROW keeps: proof that the registration ran.
struct GDLRowRegistration {
    template <class T>
    GDLRowRegistration(const GDLRowBuilder<T>&) {}
};

}  // namespace Lib::Gridlo

#define GDL_ROW_CONCAT_INNER(a, b) a##b
#define GDL_ROW_CONCAT(a, b) GDL_ROW_CONCAT_INNER(a, b)
#define GDL_ROW(Type, ClassName)                                                                        \
    [[maybe_unused]] static const ::Lib::Gridlo::GDLRowRegistration GDL_ROW_CONCAT(gdlRow_, __LINE__) = \
        ::Lib::Gridlo::GDLRegisterRow<Type>(ClassName)
