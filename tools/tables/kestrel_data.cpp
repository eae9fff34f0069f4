// The table tool on its own, for designers and for builds that have no game binary
// yet: `kestrel_data check`, `kestrel_data build`, `kestrel_data pull ASSET`.
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/tools/data_command.h"

int main(int argc, char** argv) {
    engine::Debug::SetMinimumStderrLevel(engine::LogLevel::Warning);
    return RunDataCommand(std::vector<std::string>(argv + 1, argv + argc));
}
