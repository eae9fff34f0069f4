#pragma once
// Hands out health bars, one small object per bar under the manager's own object.
// Bars of one manager share its colours and size (one manager per team gives bars by
// team). ShowAll / HideAll switch every bar of the manager at once; a bar whose
// followed object is destroyed is released at the manager's next LateUpdate.
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class HealthBar;

class HealthBarManager : public ComponentOf<HealthBarManager> {
public:
    Color fillColor = Color::Green();
    Color backgroundColor{0, 0, 0, 0.6f};
    Vector2 barSize{1, 0.12f};

    // A new bar (full, following nothing yet); none when the manager is destroyed.
    HealthBar* Request();
    // Takes a bar back; bars of other managers and none are ignored.
    void Release(HealthBar* bar);
    void ReleaseAll();

    void ShowAll() { shown_ = true; }
    void HideAll() { shown_ = false; }
    bool shown() const { return shown_; }
    // Bars handed out and not yet released.
    int activeCount() const;

    void LateUpdate() override;
    void RemapReferences(const CloneMap& map) override;

private:
    std::vector<Ref<HealthBar>> bars_;
    bool shown_ = true;
};

}  // namespace engine
