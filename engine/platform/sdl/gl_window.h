#pragma once
// An SDL2 window with an OpenGL ES 3.0 context made current on it: the game's window,
// or a hidden one for tests and benchmarks (SDL_VIDEODRIVER=offscreen needs no display).
// SDL's video part starts with the first window and stops with the last.
#include <string>

struct SDL_Window;

namespace engine::sdl {

struct GlWindowOptions {
    int width = 540;
    int height = 960;
    std::string title = "Kestrel";
    bool hidden = false;
    bool resizable = true;
    // Multisampled edges on a GPU; a context that cannot have them opens without. A
    // software rasteriser (llvmpipe, softpipe, SwiftShader) gets none: there it multiplies
    // the cost of every pixel, and of opening the context (60 ms more on llvmpipe).
    int samples = 4;
};

class GlWindow {
public:
    GlWindow() = default;
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;
    ~GlWindow();

    // Returns an error text, empty when the window and its context are ready.
    std::string Open(const GlWindowOptions& options);
    bool isOpen() const { return context_ != nullptr; }
    // The samples per pixel the context was opened with (0: none).
    int samples() const { return samples_; }

    SDL_Window* window() const { return window_; }
    // Pixels of the frame buffer (differs from the window's points on high-DPI screens).
    int drawableWidth() const;
    int drawableHeight() const;
    // True when the swap waits for the display's refresh.
    bool vsync() const { return vsync_; }

    void Swap();
    // Waits until every issued GL command has finished (benchmarks time real work).
    static void Finish();
    // "GL_RENDERER / GL_VERSION" of the current context.
    static std::string Describe();

private:
    static bool LikelySoftware();
    static bool IsSoftwareRenderer();
    std::string OpenWith(const GlWindowOptions& options, unsigned flags, int samples);
    void Close();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool videoStarted_ = false;
    bool vsync_ = false;
    bool offscreen_ = false;  // no display: swapping shows nothing and paces nothing
    int samples_ = 0;
};

}  // namespace engine::sdl
