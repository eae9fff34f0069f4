#pragma once
#include <any>
#include <cstdint>
#include <string>

#include "engine/ai/conditional.h"

namespace engine::ai {

struct TreeEvent;

/// @brief Listens for the event `eventName` sent to its tree (BehaviorTree::SendEvent).
/// Returns Success once per event received since it started listening, Failure when
/// none arrived. It starts listening when it first starts, stays listening while it
/// reports Failure (so an event sent while other branches run is not missed), and
/// stops once it has reported the event; it also hears an event sent shortly before it
/// started, which the tree keeps until the end of the next tick when nobody listened.
/// With `storeArgument` naming a tree variable, the event's argument is written there
/// (when the types match; a mismatch is a warning and the task still succeeds).
class HasReceivedEvent : public Conditional {
public:
    std::string eventName;
    std::string storeArgument;

protected:
    void OnStart() override;
    TaskStatus OnUpdate() override;

private:
    void Receive(const TreeEvent& event);

    int listener_ = 0;
    bool received_ = false;
    std::any argument_;
    uint64_t lastSeen_ = 0;
};

}  // namespace engine::ai
