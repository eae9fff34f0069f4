#pragma once
// The gem wallet as the popups and controllers below the shell use it. The main
// controller implements it; BaseController::Wallet() finds the running one.
#include <cstdint>

namespace Controllers {

class IWallet {
public:
    // Adds gems (saturating at the 64-bit limits); each write is stored at once.
    virtual void AddGem(int64_t val) = 0;
    // Subtracts when the balance suffices; false (and nothing changes) otherwise, and
    // for a negative amount.
    virtual bool SpendGem(int64_t val) = 0;

protected:
    ~IWallet() = default;
};

}  // namespace Controllers
