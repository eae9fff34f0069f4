#pragma once
// The player's progress and wallet, stored under "UserData". Every setter stores the
// value and then calls OnValueChanged (the data manager writes the record there), also
// when the value did not change; a caller that changes a value in place does the same
// through the setter.
#include <cstdint>
#include <functional>

namespace Puzzle::Data {

class UserData {
public:
    // Not stored. Empty while a stored record is read, so reading writes nothing.
    std::function<void()> OnValueChanged;

    // Index of the level being played, from 0; table rows use CurrentLevel + 1.
    int CurrentLevel() const { return _currentLevel; }
    void SetCurrentLevel(int value) { Set(_currentLevel, value); }
    // The wallet; changed only through the main controller's gem operations.
    int64_t Gem() const { return _gem; }
    void SetGem(int64_t value) { Set(_gem, value); }
    int Key() const { return _key; }
    void SetKey(int value) { Set(_key, value); }
    bool IsFirstOpen() const { return _isFirstOpen; }
    void SetIsFirstOpen(bool value) { Set(_isFirstOpen, value); }
    bool ReceiveFirstOpenGem() const { return _receiveFirstOpenGem; }
    void SetReceiveFirstOpenGem(bool value) { Set(_receiveFirstOpenGem, value); }
    bool IsFirstTimePlaying() const { return _isFirstTimePlaying; }
    void SetIsFirstTimePlaying(bool value) { Set(_isFirstTimePlaying, value); }
    bool IsShowIntro() const { return _isShowIntro; }
    void SetIsShowIntro(bool value) { Set(_isShowIntro, value); }
    bool IsAcceptGDPR() const { return _isAcceptGDPR; }
    void SetIsAcceptGDPR(bool value) { Set(_isAcceptGDPR, value); }
    bool IsSubscribe() const { return _isSubscribe; }
    void SetIsSubscribe(bool value) { Set(_isSubscribe, value); }
    bool IsReceiveFreeSkin() const { return _isReceiveFreeSkin; }
    void SetIsReceiveFreeSkin(bool value) { Set(_isReceiveFreeSkin, value); }

private:
    template <class T>
    void Set(T& field, T value) {
        field = value;
        if (OnValueChanged) OnValueChanged();
    }

    int _currentLevel = 0;
    int64_t _gem = 0;
    int _key = 0;
    bool _isFirstOpen = true;
    bool _receiveFirstOpenGem = false;
    bool _isFirstTimePlaying = true;
    bool _isShowIntro = false;
    bool _isAcceptGDPR = false;
    bool _isSubscribe = false;
    bool _isReceiveFreeSkin = false;
};

}  // namespace Puzzle::Data
