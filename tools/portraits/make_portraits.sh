#!/usr/bin/env bash
# Draws content/Avatars/ again: every unit level of both races and every boss, each from
# its own model with the game's renderer, in a window of its own that needs no display.
#   bash tools/portraits/make_portraits.sh [--size PIXELS] [--only "Melee 3"]
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --preset default >/dev/null
cmake --build build/default -j6 --target kestrel
SDL_VIDEODRIVER=offscreen build/default/kestrel portraits --content content "$@"
