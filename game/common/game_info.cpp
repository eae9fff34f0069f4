/*
 * Backs the static accessors of GameInfo with one state object that is kept as a service of the
 * current engine instead of in global variables. Each getter and setter fetches that object anew
 * through State(), so a call made after the current engine changes reads and writes the new
 * engine's values.
 */
#include "game/common/game_info.h"

#include "engine/core/engine.h"

namespace {

struct GameInfoState final : engine::EngineService {
    int speed = 1;
    std::string currentLevelId;
    GameInfo::Clock::time_point timeLoadingStart{};
    bool isLastestCheckNetworkFail = false;
    bool isLastestCheckInternetFail = false;
    bool isPopupNoInternetShow = false;
};

GameInfoState& State() { return engine::Engine::Current().Service<GameInfoState>(); }

}  // namespace

int GameInfo::speed() { return State().speed; }
void GameInfo::SetSpeed(int value) { State().speed = value; }

// The reference points into the engine's state, so a later SetCurrentLevelId changes the text
// behind it; copy the string to keep the earlier id.
const std::string& GameInfo::CurrentLevelId() { return State().currentLevelId; }
void GameInfo::SetCurrentLevelId(std::string value) { State().currentLevelId = std::move(value); }

GameInfo::Clock::time_point GameInfo::TimeLoadingStart() { return State().timeLoadingStart; }
void GameInfo::SetTimeLoadingStart(Clock::time_point value) { State().timeLoadingStart = value; }

bool GameInfo::IsLastestCheckNetworkFail() { return State().isLastestCheckNetworkFail; }
void GameInfo::SetIsLastestCheckNetworkFail(bool value) { State().isLastestCheckNetworkFail = value; }
bool GameInfo::IsLastestCheckInternetFail() { return State().isLastestCheckInternetFail; }
void GameInfo::SetIsLastestCheckInternetFail(bool value) { State().isLastestCheckInternetFail = value; }

bool GameInfo::IsPopupNoInternetShow() { return State().isPopupNoInternetShow; }
void GameInfo::SetIsPopupNoInternetShow(bool value) { State().isPopupNoInternetShow = value; }
