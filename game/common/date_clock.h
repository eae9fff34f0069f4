#pragma once
// Where DateTime::Now comes from: the system clock and the machine's time zone, unless
// something (a test, a replay tool) sets `now`. Lives with the engine, so every fresh
// engine starts on the system clock again. A script (`clock +2h`) or the command line
// (`--clock +2h`) moves it forward with Advance, on top of whichever source it reads.
#include <functional>

#include "engine/core/engine.h"
#include "game/common/date_time.h"

namespace Puzzle {

class DateClock final : public engine::EngineService {
public:
    // Replaces the system clock while set.
    std::function<DateTime()> now;

    // Moves every later reading forward by `span` (added to what was moved before).
    void Advance(DateTime::TimeSpan span) { offset_ += span; }
    // How far the clock reads ahead of its source.
    DateTime::TimeSpan offset() const { return offset_; }

    // The engine's clock when an engine runs, the system clock otherwise.
    static DateTime Now();
    static DateTime SystemNow();

    // `time` moved by `span`, same kind and offset from UTC.
    static DateTime Shifted(const DateTime& time, DateTime::TimeSpan span);

private:
    DateTime::TimeSpan offset_{0};
};

}  // namespace Puzzle
