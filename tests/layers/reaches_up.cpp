// A file of the base floor (game/common, game/data, game/screen) that reaches up to
// the shell. The base floor's include root has no game/shell, so this must not build.
#include "game/shell/main_controller.h"

int ReachesUp() { return 0; }
