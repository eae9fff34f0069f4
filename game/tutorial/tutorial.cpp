/*
 * Runs a chain of steps by handing control from one to the next. CollectTasks gives each step the
 * hand and a callback into NextTask; StartTask calls a step's Process, and its completion advances
 * _currentTask until the count is reached and the id is recorded. Steps may complete inside
 * Process, so StartTask and NextTask can nest several levels deep, and state must be up to date
 * before either calls out.
 */
#include "game/tutorial/tutorial.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "game/data/progress/player_progress.h"
#include "game/data/records/data_manager.h"

namespace Tutorial {

// Only the id and the hand are copied; the step list, position and state flags start at their
// defaults, so a copy of a running tutorial is idle.
Tutorial::Tutorial(const Tutorial& other) : ComponentOf(other), tutorialId(other.tutorialId), hand(other.hand) {}

void Tutorial::Awake() { CollectTasks(); }

void Tutorial::CollectTasks() {
    if (_collected) return;
    _collected = true;
    tasks.clear();
    for (TutorialTask* task : gameObject()->GetComponentsInChildren<TutorialTask>()) tasks.emplace_back(task);
    _numberTask = static_cast<int>(tasks.size());
    const engine::Ref<Tutorial> self(this);
    for (const engine::Ref<TutorialTask>& task : tasks) {
        task->hand = hand;
        task->OnComplete = [self](TutorialTask* finished) {
            if (Tutorial* tutorial = self.get()) tutorial->NextTask(finished);
        };
    }
}

bool Tutorial::IsDone() const {
    const std::vector<int>& done = Puzzle::Data::DataManager::Instance().SaveGameData.tutorialComplete;
    return std::find(done.begin(), done.end(), tutorialId) != done.end();
}

void Tutorial::Run() {
    if (!IsDone()) RunUnchecked();
}

void Tutorial::RunUnchecked() {
    if (_running || _over) return;
    // Run before the object was ever active: the steps are collected now.
    CollectTasks();
    if (_numberTask == 0) {
        engine::Debug::LogWarning(fmt::format("Tutorial {0} has no step; nothing to run", tutorialId));
        return;
    }
    // Set before the first step starts, because NextTask ignores completions while this is false
    // and a step may complete at once.
    _running = true;
    StartTask(_currentTask);
}

void Tutorial::RecordDone() const {
    Puzzle::Data::PlayerProgress::Instance().Commit(Puzzle::Data::ProgressAction::TutorialStep, [this](auto& data) {
        std::vector<int>& done = data.SaveGameData.tutorialComplete;
        // Two tutorials may share an id, so the second to finish must not add it again.
        if (std::find(done.begin(), done.end(), tutorialId) == done.end()) done.push_back(tutorialId);
    });
}

void Tutorial::NextTask(TutorialTask* /*finished*/) {
    if (!_running) return;
    ++_currentTask;
    if (_currentTask >= _numberTask) {
        _running = false;
        _over = true;
        RecordDone();
        return;
    }
    StartTask(_currentTask);
}

void Tutorial::StartTask(int index) {
    TutorialTask* task = index < static_cast<int>(tasks.size()) ? tasks[static_cast<size_t>(index)].get() : nullptr;
    if (!task) {
        // The step is gone: the last one stands in for it and ends the tutorial.
        _currentTask = _numberTask - 1;
        // With 5 steps and step 2 gone, _currentTask is now 4; the last step's completion makes it
        // 5, which ends the tutorial.
        task = tasks.empty() ? nullptr : tasks.back().get();
        if (!task) {
            engine::Debug::LogWarning(
                fmt::format("Tutorial {0}: step {1} and the last step are gone", tutorialId, index));
            // Ends without RecordDone, so this path does not mark the id as done.
            _running = false;
            _over = true;
            return;
        }
    }
    task->Process();
}

void Tutorial::RemapReferences(const engine::CloneMap& map) {
    map.Remap(hand);
    for (engine::Ref<TutorialTask>& task : tasks) map.Remap(task);
}

}  // namespace Tutorial
