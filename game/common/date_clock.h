#pragma once
// Where DateTime::Now comes from: the system clock and the machine's time zone, unless
// something (a test, a replay tool) sets `now`. Lives with the engine, so every fresh
// engine starts on the system clock again.
#include <functional>

#include "engine/core/engine.h"
#include "game/common/date_time.h"

namespace Puzzle {

class DateClock final : public engine::EngineService {
public:
    // Replaces the system clock while set.
    std::function<DateTime()> now;

    // The engine's clock when an engine runs, the system clock otherwise.
    static DateTime Now();
    static DateTime SystemNow();
};

}  // namespace Puzzle
