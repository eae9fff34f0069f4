#pragma once
// `kestrel portraits [--content DIR] [--size PIXELS] [--only NAME]`: draws every unit
// level of both races and every boss from its own model with the game's renderer, in a
// window of its own (SDL_VIDEODRIVER=offscreen needs no display), and writes each as
// the PNG its asset's "avatar" names under the content root ("Avatars/Melee 3" becomes
// content/Avatars/Melee 3.png). Returns the process exit code.
#include <string>
#include <vector>

int RunPortraitCommand(const std::vector<std::string>& args);
