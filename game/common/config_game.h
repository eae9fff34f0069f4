#pragma once
// Settings with fixed values (not tuned remotely).
class ConfigGame {
public:
    // The HUD offers the update prompt when this exceeds 1.
    static constexpr int LastestVersionCode = 1;
    // Connectivity checks run from this level number on.
    static constexpr int LevelStartCheckInternet = 5;
    // Judge connectivity by the device's network state alone (no probe request).
    static constexpr bool CheckOnlyInternetReachAbility = true;
    // Kept for the record; nothing reads them.
    static constexpr bool EnableCrossPromo = true;
    static constexpr int LevelForStartShowCrossPromo = 2;
};
