#pragma once
// A fresh engine on a temporary data folder for the tutorial engine: probe steps that
// record when they start and complete when told, and builders for tutorials made of
// them, with a hand on a screen canvas.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/store/pref_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "game/data/records/data_manager.h"
#include "game/scenes/tutorial_content.h"
#include "game/tutorial/tutorial.h"
#include "game/tutorial/tutorial_hand.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/tutorial/tutorial_task.h"
#include "tests/support/temp_dir.h"

namespace kestrel::test {

// A step that records its starts and completes when the test says so (or at once).
class ProbeTask final : public engine::ComponentOf<ProbeTask, Tutorial::TutorialTask> {
public:
    int processed = 0;
    bool completeAtOnce = false;
    // Shared by the probes of one test: the order in which steps started.
    std::shared_ptr<std::vector<std::string>> journal;

    void Process() override {
        ++processed;
        if (journal) journal->push_back(gameObject()->name());
        if (completeAtOnce) Complete();
    }
    void Finish() { Complete(); }
};

class TutorialFixture : public ::testing::Test {
protected:
    TutorialFixture() {
        engine::Debug::SetStderrEnabled(false);
        Boot();
    }
    ~TutorialFixture() override {
        log.reset();
        eng.reset();
        engine::Debug::SetStderrEnabled(true);
    }

    // A new run on the same data folder.
    void Boot() {
        canvas_.reset();
        hand_.reset();
        log.reset();
        eng.reset();
        engine::EngineOptions options;
        options.dataDir = dir.str();
        eng = std::make_unique<engine::Engine>(options);
        log = std::make_unique<engine::LogCapture>();
    }

    engine::ui::RectTransform* Canvas() {
        if (!canvas_) {
            canvas_ = engine::ui::RectTransform::Create("Canvas");
            canvas_->gameObject()->AddComponent<engine::ui::Canvas>();
            canvas_->gameObject()->AddComponent<engine::ui::CanvasScaler>();
        }
        return canvas_.get();
    }
    Tutorial::TutorialHand* Hand() {
        if (!hand_) hand_ = Scenes::BuildTutorialHand(Canvas());
        return hand_.get();
    }

    // A tutorial object with one child per name, each holding a probe step. The
    // tutorial's fields are set before it is created, as a scene does.
    Tutorial::Tutorial* MakeTutorial(int id, const std::vector<std::string>& steps, bool atOnce = false) {
        engine::GameObject* go = engine::GameObject::Create("Tutorial " + std::to_string(id));
        go->SetActive(false);
        auto* tutorial = go->AddComponent<Tutorial::Tutorial>();
        tutorial->tutorialId = id;
        tutorial->hand = Hand();
        for (const std::string& name : steps) {
            auto* probe = engine::GameObject::Create(name, &go->transform())->AddComponent<ProbeTask>();
            probe->journal = journal;
            probe->completeAtOnce = atOnce;
        }
        go->SetActive(true);
        return tutorial;
    }
    static ProbeTask* Probe(Tutorial::Tutorial* tutorial, const std::string& name) {
        engine::Transform* child = tutorial->transform().Find(name);
        return child ? child->gameObject()->GetComponent<ProbeTask>() : nullptr;
    }

    std::vector<int>& Done() { return Puzzle::Data::DataManager::Instance().SaveGameData.tutorialComplete; }
    // The tutorial ids of the game record as stored now.
    std::vector<int> StoredDone() {
        const auto json = nlohmann::json::parse(engine::PlayerPrefs::GetString("SaveGameData", "{}"), nullptr, false);
        if (!json.is_object() || !json.contains("tutorialComplete")) return {};
        return json["tutorialComplete"].get<std::vector<int>>();
    }

    void Seconds(float s) { eng->RunFrames(static_cast<int>(std::lround(s * 60.0f))); }

    TempDir dir;
    std::unique_ptr<engine::Engine> eng;
    std::unique_ptr<engine::LogCapture> log;
    std::shared_ptr<std::vector<std::string>> journal = std::make_shared<std::vector<std::string>>();

private:
    engine::Ref<engine::ui::RectTransform> canvas_;
    engine::Ref<Tutorial::TutorialHand> hand_;
};

}  // namespace kestrel::test
