#pragma once
// `kestrel portraits [--content DIR] [--size PIXELS] [--only NAME]`: draws every unit
// level of both races and every boss from its own model with the game's renderer, in a
// window of its own (SDL_VIDEODRIVER=offscreen needs no display), and writes each as
// the PNG its asset's "avatar" names under the content root ("Avatars/Melee 3" becomes
// content/Avatars/Melee 3.png). Register adds the options to the "portraits"
// subcommand of the game's parser; Run returns the process exit code.
#include <string>

namespace CLI {
class App;
}

class PortraitCommand {
public:
    void Register(CLI::App& command);
    int Run();

private:
    std::string contentDir_;
    int size_ = 256;
    std::string only_;
};
