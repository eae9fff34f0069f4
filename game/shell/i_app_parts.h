#pragma once
// The long-lived parts of the running app as the flow's folders find each other: the
// popups, the HUD, the level scene manager, the level scene's battle controller, the
// lucky reward and the offline earnings. Each part registers itself when it is created.
// The main controller plays it; IAppParts::Find() finds the running one, so a popup or
// a controller needs this header and the parts it uses, never the main controller.
//
//   if (PopupController* popups = IAppParts::FindPopups()) popups->HideAll();

namespace Puzzle {
class GameController;
class RewardController;
}  // namespace Puzzle

namespace Controllers {

class PopupController;
class UIGameController;
class LevelSceneManager;
class OfflineProgress;

class IAppParts {
public:
    // The running app's parts: the main controller as MainController::Find() finds it.
    // None in a level scene opened on its own; callers skip what needs them.
    static IAppParts* Find();
    // One part of the running app's: none without the app or without that part.
    static PopupController* FindPopups();
    static UIGameController* FindHud();
    static LevelSceneManager* FindLevels();
    static Puzzle::GameController* FindBattle();
    static Puzzle::RewardController* FindLuckyReward();

    // Each is none until its part registered itself, or once it is gone.
    virtual PopupController* Popups() const = 0;
    virtual UIGameController* Hud() const = 0;
    virtual LevelSceneManager* Levels() const = 0;
    virtual Puzzle::GameController* Battle() const = 0;
    virtual Puzzle::RewardController* LuckyReward() const = 0;

    // A part registers itself; a later one of the same kind takes the place of the one
    // before.
    virtual void Register(PopupController& popups) = 0;
    virtual void Register(UIGameController& hud) = 0;
    virtual void Register(LevelSceneManager& levels) = 0;
    virtual void Register(Puzzle::GameController& battle) = 0;
    virtual void Register(Puzzle::RewardController& lucky) = 0;
    virtual void Register(OfflineProgress& offline) = 0;

protected:
    ~IAppParts() = default;
};

}  // namespace Controllers
