#include "game/scenes/tutorial_content.h"

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "game/battlefield/field.h"
#include "game/battlefield/place_box.h"
#include "game/battlefield/unit.h"
#include "game/tutorial/tasks/tutorial_click_task.h"
#include "game/tutorial/tasks/tutorial_disable_task.h"
#include "game/tutorial/tasks/tutorial_drag_to_place_box.h"
#include "game/tutorial/tasks/tutorial_enable_task.h"
#include "game/tutorial/tasks/tutorial_merge_unit.h"
#include "game/tutorial/tasks/tutorial_wait.h"
#include "game/tutorial/tutorial.h"

namespace Scenes {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using engine::ui::RectTransform;
using Tutorial::Tasks::TutorialClickTask;

namespace {

constexpr int kRowLength = 5;
constexpr int kFrontRowFirst = 10;
// The first-unlock presentation of a merge lasts 5 s; the hand waits it out.
constexpr float kPresentationWait = 5.5f;

const engine::Color kHandFill{1.0f, 0.92f, 0.82f, 1};
const engine::Color kHandLine{0.16f, 0.16f, 0.22f, 1};
const engine::Color kArrowColor{1.0f, 0.84f, 0.2f, 1};

void HandPart(const std::string& name, RectTransform* parent, Vector2 size, Vector2 offset, float angle,
              const engine::Color& color) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->PinTo({0.5f, 0.5f}, size, offset);
    rt->transform().SetLocalEulerAngles({0, 0, angle});
    auto* image = rt->gameObject()->AddComponent<engine::ui::Image>();
    image->SetColor(color);
    // The hand lies over buttons and cells it points at: it must not take the press.
    image->SetRaycastTarget(false);
}

Tutorial::Tutorial* NewTutorial(GameObject* manager, int id, Tutorial::TutorialHand* hand) {
    GameObject* go = GameObject::Create("Tutorial " + std::to_string(id), &manager->transform());
    auto* tutorial = go->AddComponent<Tutorial::Tutorial>();
    tutorial->tutorialId = id;
    tutorial->hand = hand;
    return tutorial;
}

template <class Task>
Task* Step(Tutorial::Tutorial* tutorial, const std::string& name) {
    return GameObject::Create(name, &tutorial->transform())->AddComponent<Task>();
}

TutorialClickTask* ClickStep(Tutorial::Tutorial* tutorial, const std::string& name, engine::ui::Button* button,
                             const std::string& processId) {
    auto* click = Step<TutorialClickTask>(tutorial, name);
    click->task_id = std::to_string(tutorial->tutorialId);
    click->process_id = processId;
    click->button = button;
    return click;
}

GameObject* ObjectOf(engine::ui::Button* button) { return button ? button->gameObject() : nullptr; }

// The newest player unit on the grid: the one just bought.
Puzzle::PlaceBox* NewestUnitCell(const Puzzle::Field& field) {
    Puzzle::PlaceBox* newest = nullptr;
    uint64_t serial = 0;
    for (const engine::Ref<Puzzle::PlaceBox>& ref : field.placeableBoxes) {
        Puzzle::PlaceBox* cell = ref.get();
        const Puzzle::Unit* unit = cell ? cell->currentUnit.get() : nullptr;
        if (unit && unit->gameObject()->serial() >= serial) {
            serial = unit->gameObject()->serial();
            newest = cell;
        }
    }
    return newest;
}

// An empty front-row cell, the one straight ahead of `from` when it is free.
Puzzle::PlaceBox* FrontCellFor(const Puzzle::Field& field, const Puzzle::PlaceBox& from) {
    const int column = from.index % kRowLength;
    std::vector<int> order{kFrontRowFirst + column};
    for (int d = 1; d < kRowLength; ++d) {
        if (column - d >= 0) order.push_back(kFrontRowFirst + column - d);
        if (column + d < kRowLength) order.push_back(kFrontRowFirst + column + d);
    }
    for (int index : order)
        if (Puzzle::PlaceBox* cell = field.GetPlaceableBox(index); cell && cell != &from && cell->placeable)
            return cell;
    return nullptr;
}

// Tutorial 0: the first level holds two units already and no gems to buy more: Fight.
void BuildTutorial0(GameObject* manager, Tutorial::TutorialHand* hand, Puzzle::GameController& game) {
    Tutorial::Tutorial* tutorial = NewTutorial(manager, 0, hand);
    ClickStep(tutorial, "Tap Fight", game.fightButton.get(), "1");
}

// Tutorial 1: buy a Melee, drag it to the front, Fight.
void BuildTutorial1(GameObject* manager, Tutorial::TutorialHand* hand, Puzzle::GameController& game) {
    Tutorial::Tutorial* tutorial = NewTutorial(manager, 1, hand);
    ClickStep(tutorial, "Tap Buy Melee", game.buyBeastGemButton.get(), "1");
    // Only once the unit is bought: a player short of gems still has Fight.
    auto* hideFight = Step<Tutorial::Tasks::TutorialDisableTask>(tutorial, "Hide Fight");
    hideFight->disableObjects = {ObjectOf(game.fightButton.get())};

    auto* drag = Step<Tutorial::Tasks::TutorialDragToPlaceBox>(tutorial, "Drag To Front");
    drag->field = game.field;
    // Points the drag at the unit actually bought (the newest on the grid), and again at
    // the newest when the player merged that one away instead.
    drag->aim = [](Tutorial::Tasks::TutorialDragToPlaceBox& step) {
        Puzzle::Field* field = step.field.get();
        Puzzle::PlaceBox* from = field ? NewestUnitCell(*field) : nullptr;
        if (!from) return;
        step.from = from;
        if (Puzzle::PlaceBox* to = FrontCellFor(*field, *from)) step.target = to;
    };

    auto* showFight = Step<Tutorial::Tasks::TutorialEnableTask>(tutorial, "Show Fight");
    showFight->enableObjects = {ObjectOf(game.fightButton.get())};
    ClickStep(tutorial, "Tap Fight", game.fightButton.get(), "3");
}

// Tutorial 3: merge two level-0 Melee units, then Fight.
void BuildTutorial3(GameObject* manager, Tutorial::TutorialHand* hand, Puzzle::GameController& game,
                    GameObject* arrow) {
    Tutorial::Tutorial* tutorial = NewTutorial(manager, 3, hand);
    auto* show = Step<Tutorial::Tasks::TutorialEnableTask>(tutorial, "Show Arrow");
    show->enableObjects = {arrow};
    auto* hide = Step<Tutorial::Tasks::TutorialDisableTask>(tutorial, "Hide Fight");
    hide->disableObjects = {ObjectOf(game.fightButton.get())};
    auto* merge = Step<Tutorial::Tasks::TutorialMergeUnit>(tutorial, "Merge Melee");
    merge->arrow = arrow;
    merge->field = game.field;
    auto* done = Step<Tutorial::Tasks::TutorialDisableTask>(tutorial, "Hide Arrow And Hand");
    done->disableObjects = {arrow, hand ? hand->gameObject() : nullptr};
    auto* wait = Step<Tutorial::Tasks::TutorialWait>(tutorial, "Wait For Presentation");
    wait->duration = kPresentationWait;
    auto* showFight = Step<Tutorial::Tasks::TutorialEnableTask>(tutorial, "Show Fight");
    showFight->enableObjects = {ObjectOf(game.fightButton.get())};
    ClickStep(tutorial, "Tap Fight", game.fightButton.get(), "3");
}

// A golden arrow along its +z: a shaft and a cone head.
GameObject* BuildArrow() {
    GameObject* arrow = GameObject::Create("TutorialArrow");
    const auto part = [arrow](const std::string& name, engine::PrimitiveType mesh, Vector3 size, Vector3 position) {
        GameObject* go = GameObject::Create(name, &arrow->transform());
        go->transform().SetLocalPosition(position);
        go->transform().SetLocalEulerAngles({90, 0, 0});  // the primitives' +y becomes the arrow's +z
        auto* renderer = go->AddComponent<engine::MeshRenderer>();
        renderer->mesh = mesh;
        renderer->size = size;
        renderer->material().SetColor(kArrowColor);
    };
    part("Shaft", engine::PrimitiveType::Cylinder, {0.12f, 0.2f, 0.12f}, {0, 0, -0.2f});
    part("Head", engine::PrimitiveType::Cone, {0.3f, 0.3f, 0.3f}, {0, 0, 0.15f});
    arrow->SetActive(false);
    return arrow;
}

}  // namespace

Tutorial::TutorialHand* BuildTutorialHand(RectTransform* parent) {
    RectTransform* root = RectTransform::Create("TutorialHand", parent);
    root->PinTo({0.5f, 0.5f}, {1, 1});
    // The picture leans a little; the root keeps no rotation of its own, so steps may
    // turn it and give the rotation back.
    RectTransform* picture = RectTransform::Create("Picture", root);
    picture->PinTo({0.5f, 0.5f}, {1, 1});
    picture->transform().SetLocalEulerAngles({0, 0, -18});
    // Pointing down from above: the targets sit low on the screen (the purchase and Fight
    // buttons, the grid), so the hand stays in view over them.
    HandPart("FingerLine", picture, {48, 108}, {0, 50}, 0, kHandLine);
    HandPart("PalmLine", picture, {134, 134}, {-20, 150}, 0, kHandLine);
    HandPart("ThumbLine", picture, {46, 86}, {50, 122}, 28, kHandLine);
    HandPart("Finger", picture, {36, 98}, {0, 50}, 0, kHandFill);
    HandPart("Palm", picture, {122, 122}, {-20, 150}, 0, kHandFill);
    HandPart("Thumb", picture, {34, 74}, {50, 122}, 28, kHandFill);
    auto* hand = root->gameObject()->AddComponent<Tutorial::TutorialHand>();
    root->gameObject()->SetActive(false);
    return hand;
}

Tutorial::TutorialManager* BuildLevelTutorials(Puzzle::GameController& game, RectTransform* canvas) {
    GameObject* go = GameObject::Create("TutorialManager");
    auto* manager = go->AddComponent<Tutorial::TutorialManager>();
    Tutorial::TutorialHand* hand = BuildTutorialHand(canvas);
    GameObject* arrow = BuildArrow();

    BuildTutorial0(go, hand, game);
    BuildTutorial1(go, hand, game);
    BuildTutorial3(go, hand, game, arrow);
    for (Tutorial::Tutorial* tutorial : go->GetComponentsInChildren<Tutorial::Tutorial>())
        manager->tutorials.emplace_back(tutorial);
    return manager;
}

}  // namespace Scenes
