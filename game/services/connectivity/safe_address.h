#pragma once
// An address as it may be written to the log: scheme, host, port and path only. User
// names, passwords, queries and fragments (where tokens and keys travel) are cut off.
//
//   SafeAddress("https://user:pw@host:8080/cfg?key=abc#x") == "https://host:8080/cfg"
#include <string>
#include <string_view>

namespace ZeoPlugins {

std::string SafeAddress(std::string_view address);

}  // namespace ZeoPlugins
