#pragma once
// A surface that UI is drawn on. A root canvas (no canvas above it) fits its
// RectTransform to the screen: its rect is the screen size divided by the scale factor
// of its CanvasScaler, and its Transform maps canvas units to screen pixels, so every
// rect below it has screen-pixel world coordinates (origin bottom-left).
//
// Canvases draw in `sortingOrder` (higher on top; equal orders in creation order); a
// canvas nested in another draws with its parent unless it sets `overrideSorting`.
#include "engine/core/component.h"

namespace engine::ui {

class RectTransform;

// Only screen-space overlay is drawn; world-space labels belong to the render module.
enum class RenderMode { ScreenSpaceOverlay };

class Canvas final : public ComponentOf<Canvas> {
public:
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool value) { overrideSorting_ = value; }
    RenderMode renderMode() const { return RenderMode::ScreenSpaceOverlay; }

    // True when no enabled canvas is above this one.
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // Canvas units to screen pixels (from the CanvasScaler of the root canvas; 1 without one).
    float scaleFactor() const;
    RectTransform* rectTransform() const;

    // Fits a root canvas to the screen (no-op for nested canvases).
    void SyncRoot();
    // Lays out and places every rect of every canvas now (done once a frame anyway).
    static void ForceUpdateCanvases();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
};

}  // namespace engine::ui
