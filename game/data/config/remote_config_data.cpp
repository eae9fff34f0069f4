/*
 * Holds the remotely set values in one service object of the current engine, which the static
 * getters and setters reach through State(). Most setters change only that object. The two for
 * unit removal and formation also write a switch in GameConfig, so the game's tuning follows them.
 */
#include "game/data/config/remote_config_data.h"

#include "engine/core/engine.h"
#include "game/data/config/game_config.h"

namespace Consts {
namespace {

// Asked for by its type, so the engine's service lookup needs no name or key. The initialisers are
// what the getters return until a setter has run.
struct RemoteConfigState final : engine::EngineService {
    bool removeUnitShow = false;
    bool formationShow = false;
    bool autoUpBase = false;
    bool videoFormation = false;
    bool videoFreeGiftClaim = false;
    bool videoFreeUnit = false;
    bool videoLoseClaim = false;
    bool videoOfflineClaim = false;
    bool videoWinClaim = false;
    int intervalFirst = 0;
    int freeCoinShow = 0;
};

// Looks the service up on each call instead of caching a reference, so a change of current engine
// also changes which values are read and written.
RemoteConfigState& State() { return engine::Engine::Current().Service<RemoteConfigState>(); }

}  // namespace

bool RemoteConfigData::RemoveUnitShow() { return State().removeUnitShow; }
void RemoteConfigData::SetRemoveUnitShow(bool value) {
    State().removeUnitShow = value;
    // The copy goes one way: a later direct change to enableDelete does not show in
    // RemoveUnitShow(). After SetRemoveUnitShow(false), enableDelete is false even though its
    // built-in default is true.
    GameConfig::Instance().enableDelete = value;
}
bool RemoteConfigData::FormationShow() { return State().formationShow; }
void RemoteConfigData::SetFormationShow(bool value) {
    State().formationShow = value;
    // Only the switch is copied; levelEnableAutoFormat keeps its own value.
    GameConfig::Instance().enableAutoFormat = value;
}
bool RemoteConfigData::AutoUpBase() { return State().autoUpBase; }
void RemoteConfigData::SetAutoUpBase(bool value) { State().autoUpBase = value; }
bool RemoteConfigData::VideoFormation() { return State().videoFormation; }
void RemoteConfigData::SetVideoFormation(bool value) { State().videoFormation = value; }
bool RemoteConfigData::VideoFreeGiftClaim() { return State().videoFreeGiftClaim; }
void RemoteConfigData::SetVideoFreeGiftClaim(bool value) { State().videoFreeGiftClaim = value; }
bool RemoteConfigData::VideoFreeUnit() { return State().videoFreeUnit; }
void RemoteConfigData::SetVideoFreeUnit(bool value) { State().videoFreeUnit = value; }
bool RemoteConfigData::VideoLoseClaim() { return State().videoLoseClaim; }
void RemoteConfigData::SetVideoLoseClaim(bool value) { State().videoLoseClaim = value; }
bool RemoteConfigData::VideoOfflineClaim() { return State().videoOfflineClaim; }
void RemoteConfigData::SetVideoOfflineClaim(bool value) { State().videoOfflineClaim = value; }
bool RemoteConfigData::VideoWinClaim() { return State().videoWinClaim; }
void RemoteConfigData::SetVideoWinClaim(bool value) { State().videoWinClaim = value; }
int RemoteConfigData::IntervalFirst() { return State().intervalFirst; }
void RemoteConfigData::SetIntervalFirst(int value) { State().intervalFirst = value; }
int RemoteConfigData::FreeCoinShow() { return State().freeCoinShow; }
void RemoteConfigData::SetFreeCoinShow(int value) { State().freeCoinShow = value; }

}  // namespace Consts
