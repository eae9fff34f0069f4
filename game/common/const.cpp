/*
 * Keeps the fitted screen size in an engine service, so the accessors need a running engine and
 * the values last only as long as that engine does.
 */
#include "game/common/const.h"

#include "engine/core/engine.h"

namespace {

struct ScreenSizeState final : engine::EngineService {
    int width = 0;
    int height = 0;
};

ScreenSizeState& Screen() { return engine::Engine::Current().Service<ScreenSizeState>(); }

}  // namespace

int CONST::SCREEN_WIDTH() { return Screen().width; }
int CONST::SCREEN_HEIGHT() { return Screen().height; }
void CONST::SetSCREEN_WIDTH(int width) { Screen().width = width; }
void CONST::SetSCREEN_HEIGHT(int height) { Screen().height = height; }
