#pragma once
// A scripted chain of steps: the TutorialTask components on this object and its active
// children, in hierarchy order, collected when the tutorial is created. Run() starts
// the first step and each step's completion starts the next, until the last is done.
//
// A tutorial runs to its end once per player: its id joins SaveGameData.tutorialComplete
// when its last step completes (and the game record is written then). One left in the
// middle (the game closed, or a step the player never did) runs again from its first
// step the next time its level starts. Game-scene tutorials use the level index
// (UserData.CurrentLevel) at which they run as their id.
//
// States: idle -> running (one step active at a time) -> over. There is no cancel: a
// step that never completes leaves the tutorial at that step for the rest of the scene.
#include <vector>

#include "engine/core/component.h"
#include "game/tutorial/tutorial_hand.h"
#include "game/tutorial/tutorial_task.h"

namespace Tutorial {

class Tutorial final : public engine::ComponentOf<Tutorial> {
public:
    // --- set in the scene ----------------------------------------------------------------
    int tutorialId = 0;
    engine::Ref<TutorialHand> hand;

    // --- collected when created -----------------------------------------------------------
    std::vector<engine::Ref<TutorialTask>> tasks;
    int _currentTask = 0;
    int _numberTask = 0;

    Tutorial() = default;
    // A copy collects the steps under itself when it is created.
    Tutorial(const Tutorial& other);

    // Starts the tutorial, unless its id is already in tutorialComplete.
    void Run();
    // Starts it without looking at tutorialComplete (the manager has looked once for
    // every tutorial of the level, so two with the same id both run).
    void RunUnchecked();
    bool IsDone() const;
    // A step finished: the next one starts, or the tutorial is over.
    void NextTask(TutorialTask* finished);

    bool isRunning() const { return _running; }
    bool isOver() const { return _over; }

    void Awake() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    // Collects the steps and wires them to this tutorial (once).
    void CollectTasks();
    void StartTask(int index);
    // Adds the id to tutorialComplete and writes the game record.
    void RecordDone() const;

    bool _collected = false;
    bool _running = false;
    bool _over = false;
};

}  // namespace Tutorial
