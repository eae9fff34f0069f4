#pragma once
// Holds one tween driver, in place when it is small (every driver of this module is),
// so that reusing a tween slot allocates nothing for the driver itself.
#include <cstddef>
#include <new>
#include <utility>

#include "engine/tween/tween_driver.h"

namespace engine {

class DriverBox {
public:
    DriverBox() = default;
    DriverBox(const DriverBox&) = delete;
    DriverBox& operator=(const DriverBox&) = delete;
    ~DriverBox() { Reset(); }

    template <class D, class... Args>
    D& Emplace(Args&&... args) {
        Reset();
        D* made = nullptr;
        if constexpr (sizeof(D) <= kCapacity && alignof(D) <= kAlign) {
            made = new (storage_) D(std::forward<Args>(args)...);
            inPlace_ = true;
        } else {
            made = new D(std::forward<Args>(args)...);
            inPlace_ = false;
        }
        driver_ = made;
        return *made;
    }

    void Reset() {
        if (!driver_) return;
        TweenDriver* d = driver_;
        driver_ = nullptr;
        if (inPlace_) d->~TweenDriver();
        else delete d;
    }

    TweenDriver* get() const { return driver_; }

private:
    static constexpr size_t kCapacity = 160;
    static constexpr size_t kAlign = alignof(std::max_align_t);
    alignas(kAlign) std::byte storage_[kCapacity];
    TweenDriver* driver_ = nullptr;
    bool inPlace_ = false;
};

}  // namespace engine
