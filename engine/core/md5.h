#pragma once
// The MD5 digest (RFC 1321) of a byte string. Not for anything that must resist an
// attacker: the game uses it where a service names its ids by their MD5.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

std::array<uint8_t, 16> Md5(std::string_view bytes);
// The digest in lower-case hexadecimal (32 characters).
std::string Md5Hex(std::string_view bytes);

}  // namespace engine
