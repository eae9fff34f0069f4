#pragma once
// Scene loads and unloads by name for the shell's scene utilities.
#include <optional>
#include <string>
#include <string_view>

namespace Controllers {

class SceneHelper {
public:
    // Loads `s` (the active scene's name when missing), added to the loaded scenes or
    // replacing them; with `setActive` it becomes the active scene one frame later.
    static void LoadScene(std::optional<std::string> s = std::nullopt, bool additive = false, bool setActive = false);
    // Starts unloading `s` in the background.
    static void UnloadScene(std::string_view s);
};

}  // namespace Controllers
