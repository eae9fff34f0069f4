#pragma once
// The size of the screen (window or headless surface) in pixels.
namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(float px, float py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct ScreenState {
    int width = 1080;
    int height = 1920;
    float dpi = 160;
    Rect safeArea{0, 0, 1080, 1920};
};

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static Rect safeArea();
    // The platform reports a new size; the safe area follows unless set separately.
    static void SetSize(int width, int height);
    static void SetSafeArea(Rect area);
};

}  // namespace engine
