#include "game/shell/shell_services.h"

namespace Controllers {

ShellServices& ShellServices::Current() { return engine::Engine::Current().Service<ShellServices>(); }

}  // namespace Controllers
