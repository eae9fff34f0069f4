#pragma once
// A named event sent to a running tree (BehaviorTree::SendEvent).
#include <any>
#include <cstdint>
#include <string>

namespace engine::ai {

struct TreeEvent {
    std::string name;
    std::any argument;      // empty when the sender gave none
    uint64_t sequence = 0;  // increases with every event sent to the tree; lets a listener see each event once
};

}  // namespace engine::ai
