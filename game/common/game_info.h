#pragma once
// Run-time values shared by several parts of the game. Each engine holds its own
// set, so a fresh engine (a new run, a new test) starts from the values below.
#include <chrono>
#include <string>

class GameInfo {
public:
    using Clock = std::chrono::system_clock;

    // Battle time scale applied when a fight starts. Start: 1.
    static int speed();
    static void SetSpeed(int value);

    // Scene name of the level last chosen. Start: empty (none chosen).
    static const std::string& CurrentLevelId();
    static void SetCurrentLevelId(std::string value);

    // When loading started. Start: the clock's epoch (not yet set).
    static Clock::time_point TimeLoadingStart();
    static void SetTimeLoadingStart(Clock::time_point value);

    // Results of the last connectivity checks. Start: false.
    static bool IsLastestCheckNetworkFail();
    static void SetIsLastestCheckNetworkFail(bool value);
    static bool IsLastestCheckInternetFail();
    static void SetIsLastestCheckInternetFail(bool value);

    // True while the no-internet popup is open. Start: false.
    static bool IsPopupNoInternetShow();
    static void SetIsPopupNoInternetShow(bool value);
};
