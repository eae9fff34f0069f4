/*
 * Demangles a std::type_info name through the C++ ABI, falls back to the raw name when that fails,
 * and can cut the namespaces off.
 */
#include "engine/core/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string FullTypeName(const std::type_info& info) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(info.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(info.name());
}

std::string ShortTypeName(const std::type_info& info) {
    std::string full = FullTypeName(info);
    // Strip namespaces but keep template arguments intact.
    const size_t angle = full.find('<');
    const size_t search_end = angle == std::string::npos ? full.size() : angle;
    // Searching back from the first '<' ignores "::" inside the arguments:
    // "engine::Ref<engine::Camera>" has '<' at 11 and "::" at 6, giving "Ref<engine::Camera>".
    const size_t colon = full.rfind("::", search_end);
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

}  // namespace engine
