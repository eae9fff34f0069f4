#pragma once
// The player's switches, stored under "SettingData". Same pattern as UserData: every
// setter stores the value and then calls OnValueChanged.
#include <functional>

namespace Puzzle::Data {

class SettingData {
public:
    // Not stored. Empty while a stored record is read.
    std::function<void()> OnValueChanged;

    bool HasRate() const { return _hasRate; }
    void SetHasRate(bool value) { Set(_hasRate, value); }
    bool Sound() const { return _sound; }
    void SetSound(bool value) { Set(_sound, value); }
    bool Music() const { return _music; }
    void SetMusic(bool value) { Set(_music, value); }
    bool Notification() const { return _notification; }
    void SetNotification(bool value) { Set(_notification, value); }
    bool Vibration() const { return _vibration; }
    void SetVibration(bool value) { Set(_vibration, value); }

private:
    void Set(bool& field, bool value) {
        field = value;
        if (OnValueChanged) OnValueChanged();
    }

    bool _hasRate = false;
    bool _sound = true;
    bool _music = true;
    bool _notification = true;
    bool _vibration = false;
};

}  // namespace Puzzle::Data
