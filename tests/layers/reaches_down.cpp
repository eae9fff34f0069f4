// A file of the base floor that includes only what its floor sees: its own folders
// and the engine. This must build, so that its twin fails for its include alone.
#include "engine/core/engine.h"
#include "game/common/base_controller.h"
#include "game/data/records/data_manager.h"

int ReachesDown() { return Puzzle::Data::DataManager::Instance().UserData.CurrentLevel(); }
