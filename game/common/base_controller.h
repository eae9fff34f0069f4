#pragma once
// Base of the app's long-lived controllers and of every popup: the shared way to
// reach the one main controller.
#include "engine/core/component.h"

namespace Controllers {

class MainController;

class BaseController : public engine::Component {
public:
    // The main controller: the cached one, or, when none is cached or it was
    // destroyed, the one found among the loaded scene objects (then cached). None in a
    // level scene opened on its own; callers skip what needs it.
    static Controllers::MainController* MainController();

    // False while the component lives; set once it is destroyed.
    bool IsDestroyed = false;

    void OnDestroy() override;

protected:
    BaseController() = default;
    BaseController(const BaseController&) = default;
};

}  // namespace Controllers
