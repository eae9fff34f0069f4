#pragma once
// The app's popups as the screens below the shell use them: a short message over
// everything, and closing every popup. The main controller implements it;
// BaseController::PopupHost() finds the running one.
#include <string>

namespace Controllers {

class IPopupHost {
public:
    // The alert popup with `message` (one of PopupAlert's texts); nothing when the app
    // has no alert popup.
    virtual void ShowAlert(const std::string& message) = 0;
    // Closes every open popup.
    virtual void HideAllPopups() = 0;

protected:
    ~IPopupHost() = default;
};

}  // namespace Controllers
