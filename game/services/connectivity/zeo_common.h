#pragma once
// The service kit's shared component, on the persistent scene object "ZeoCommon": the
// kit's overlay canvas (loading veil, no-video toast), the kit-wide build switches, and
// a running answer to whether the internet is usable.
//
// The answer comes from two tests: the device's network reachability, checked once a
// second of game time, and a web probe of the check addresses (ConnectionManager),
// repeated every 5 s while offline and every max(IntervalCheckInternetConnection, 5) s
// while online. Without a probe (switched off, or no check address) the reachability
// answer stands both ways. A stopped game clock (time scale 0) stops the checks.
//
//   ZeoCommon::Initialize();                       // settings, once
//   if (ZeoCommon::Instance().IsInternetAvailability()) ...
//   ZeoCommon::UI().PopupLoading->ShowLoading(true, 20);
#include <optional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/services/connectivity/common_settings.h"
#include "game/services/connectivity/connection_result.h"
#include "game/services/connectivity/zeo_canvas.h"

namespace ZeoPlugins {

class ZeoCommon final : public engine::ComponentOf<ZeoCommon> {
public:
    static constexpr const char* OBJECT_NAME = "ZeoCommon";
    static constexpr const char* LOG_TAG = "[ZeoCommon] ";

    // The singleton, created with its canvas on first use.
    static ZeoCommon& Instance();
    // Its canvas (creates the singleton, or the canvas, when missing).
    static ZeoCanvas& UI();
    // Applies "CommonSettingsData" to ZeoCONST and ZeoConfig; the first call only.
    static void Initialize();
    static bool initialized();

    std::optional<CommonSettings> commonSettings;
    ConnectionResult connectionResult = ConnectionResult::Working;
    float lastTimeCheckInternetConnection = 0;  // game time of the last probe start
    engine::Ref<ZeoCanvas> ui;

    // True when the checks are off, otherwise exactly when the last result is Working.
    bool IsInternetAvailability() const;
    // Runs the check now (the probe interval still applies).
    void ForceCheckInternetConnection() { HandleCheckInternet(); }
    void HandleCheckInternet();
    // Logs and stores a result.
    void HandleConnectionResult(ConnectionResult result);

    void Update() override;

private:
    void ApplySettings();
    void CreateCanvas();

    float _tickOne = 0;
};

}  // namespace ZeoPlugins
