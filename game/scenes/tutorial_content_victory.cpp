#include "game/scenes/tutorial_content_victory.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "game/scenes/tutorial_content.h"
#include "game/tutorial/tasks/tutorial_click_task.h"
#include "game/tutorial/tasks/tutorial_disable_component.h"
#include "game/tutorial/tasks/tutorial_enable_component.h"
#include "game/tutorial/tasks/tutorial_show_hand.h"
#include "game/tutorial/tasks/tutorial_wait_fortune_wheel_x5.h"

namespace Scenes {

using engine::GameObject;
using engine::ui::RectTransform;

namespace {

template <class Task>
Task* Step(Tutorial::Tutorial* tutorial, const std::string& name) {
    return GameObject::Create(name, &tutorial->transform())->AddComponent<Task>();
}

}  // namespace

Tutorial::Tutorial* BuildResultTutorial(Controllers::PopupVictory& popup) {
    engine::ui::Button* more = popup.moreGemButton.get();
    Puzzle::FortuneWheel* wheel = popup.fortuneWheel.get();
    RectTransform* root = RectTransform::Of(popup.gameObject());

    // Where the finger rests: on the button's lower right, so the hand above it leaves the
    // amount in view.
    engine::Transform* anchor = nullptr;
    if (more) {
        RectTransform* rt = RectTransform::Create("HandAnchor", RectTransform::Of(more->gameObject()));
        rt->PinTo({0.5f, 0.5f}, {1, 1}, {170, -45});
        anchor = &rt->transform();
    }

    // Before the tutorial, which hands it to its steps when it is created; it goes to the
    // top of the popup whenever it shows.
    Tutorial::TutorialHand* hand = BuildTutorialHand(root);
    GameObject* go = GameObject::Create("Tutorial " + std::to_string(RESULT_TUTORIAL_ID), &root->transform());
    auto* tutorial = go->AddComponent<Tutorial::Tutorial>();
    tutorial->tutorialId = RESULT_TUTORIAL_ID;
    tutorial->hand = hand;

    Step<Tutorial::Tasks::TutorialWaitFortuneWheelX5>(tutorial, "Wait For X5")->fortuneWheel = wheel;
    Step<Tutorial::Tasks::TutorialDisableComponent>(tutorial, "Hold Wheel")->component = wheel;
    Step<Tutorial::Tasks::TutorialShowHand>(tutorial, "Point At More Gems")->rotatingAndOffset = anchor;
    auto* tap = Step<Tutorial::Tasks::TutorialClickTask>(tutorial, "Tap More Gems");
    tap->task_id = std::to_string(RESULT_TUTORIAL_ID);
    tap->process_id = "2";
    tap->button = more;
    tap->rotatingAndOffset = anchor;
    Step<Tutorial::Tasks::TutorialEnableComponent>(tutorial, "Free Wheel")->component = wheel;
    return tutorial;
}

}  // namespace Scenes
