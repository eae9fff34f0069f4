#pragma once
#include <string>
#include <typeinfo>

namespace engine {
// The readable name of a type without namespaces ("engine::Camera" gives "Camera").
std::string ShortTypeName(const std::type_info& info);
std::string FullTypeName(const std::type_info& info);
}  // namespace engine
