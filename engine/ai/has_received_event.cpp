/*
 * Turns a pushed event into a polled result: the listener records it, and a later OnUpdate reports
 * it once and unregisters.
 */
#include "engine/ai/has_received_event.h"

#include "engine/ai/behavior_tree.h"
#include "engine/core/log.h"

namespace engine::ai {

void HasReceivedEvent::OnStart() {
    BehaviorTree* tree = Owner();
    if (!tree || (listener_ != 0 && tree->IsListening(listener_))) return;
    // The tree drops its listeners when it stops; what was heard before does not count.
    received_ = false;
    argument_.reset();
    // Registering can call Receive at once with a kept event, so the old state must be cleared
    // before this line.
    listener_ = tree->RegisterEvent(eventName, [this](const TreeEvent& event) { Receive(event); });
}

void HasReceivedEvent::Receive(const TreeEvent& event) {
    // A kept event can be delivered again on re-registering. After sequence 3 is seen, a second 3
    // is ignored and 4 is accepted.
    if (event.sequence <= lastSeen_) return;
    lastSeen_ = event.sequence;
    received_ = true;
    argument_ = event.argument;
}

TaskStatus HasReceivedEvent::OnUpdate() {
    if (!received_) return TaskStatus::Failure;
    received_ = false;
    if (!storeArgument.empty() && argument_.has_value()) {
        VariableSlot* slot = variables() ? variables()->Find(storeArgument) : nullptr;
        if (!slot || !slot->AssignAny(argument_))
            Debug::LogWarning("[AI] event '" + eventName + "': its argument does not fit variable '" + storeArgument +
                              "'");
    }
    argument_.reset();
    if (Owner()) Owner()->UnregisterEvent(listener_);
    listener_ = 0;
    return TaskStatus::Success;
}

}  // namespace engine::ai
