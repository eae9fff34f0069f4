#pragma once
// Facts about the running application and requests to its platform.
#include <string>
#include <string_view>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, Headless, Android, WebGLPlayer };

class Application {
public:
    static std::string identifier();  // "com.kestrel.game"
    static std::string version();
    static std::string persistentDataPath();
    static void SetPersistentDataPath(std::string path);
    static RuntimePlatform platform();
    static bool isHeadless();
    static bool isFocused();
    // Asks the platform to end the run after this frame.
    static void Quit();
    static bool quitRequested();
    // False where Quit cannot end the run (a web page): offer no way out there.
    static bool canQuit();
    // Opens an address in the system's browser or store application. Runs no shell.
    static void OpenURL(std::string_view url);
};

}  // namespace engine
