#pragma once
// An engine with the game's templates registered, for tests that make units, shots,
// bosses, maps or offers without opening the game's scenes. Header only: the game's
// test programs link the game.
#include <utility>

#include "engine/core/engine.h"
#include "game/game_setup.h"

namespace kestrel::test {

class GameEngine : public engine::Engine {
public:
    explicit GameEngine(engine::EngineOptions options = {}) : engine::Engine(std::move(options)) {
        RegisterGameTemplates();
    }
};

}  // namespace kestrel::test
