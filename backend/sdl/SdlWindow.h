// The game's window: an SDL2 window with an OpenGL 3.3 core context,
// resizable, optionally full screen (the desktop's size), vsync on by
// default.
//
// Implements:
//   [x] the window and its GL context, made current on the calling thread
//   [x] the drawable size in pixels (larger than the window's size in points
//       on a HiDPI screen) and the window's size in points
//   [x] buffer swaps, vsync where the driver allows it; a plain-colour first
//       picture before the renderer is up
//   [x] one clear message when no display or no GL 3.3 core context can be had
// Does not: several windows, changing full screen while running (the game's
// quality panel asks for full screen on every device; a desktop window keeps
// the mode it was opened in), a window icon.
//
// SDL's video subsystem is started by open() and stopped when the window goes.
// With no display at all (DISPLAY unset) SDL's own fallback gives an
// offscreen window with the same GL context, where the driver has one.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

namespace backend {

struct WindowSettings {
    std::string title = "Drivewright";
    int width = 1280;   // (points)
    int height = 720;   // (points)
    bool fullscreen = false;
    bool vsync = true;
};

class SdlWindow {
public:
    // nullptr with one line saying why when there is no window or context.
    static std::unique_ptr<SdlWindow> open(const WindowSettings& settings, std::string* outError);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* handle() const { return m_window; }
    // (px) what GL draws into.
    void drawableSize(int& outWidth, int& outHeight) const;
    // (points) what mouse events are measured in.
    void windowSize(int& outWidth, int& outHeight) const;
    bool minimised() const;
    void swap();
    // Fills the window with one colour and shows it: a first picture while
    // the renderer starts (colour channels in [0, 1]).
    void showColour(float red, float green, float blue);
    bool vsync() const { return m_vsync; }
    // Drawn without a display (SDL's offscreen driver): good for screenshots only.
    bool offscreen() const;
    // "OpenGL 4.5 (Core Profile) Mesa …, llvmpipe …" for the log.
    const std::string& description() const { return m_description; }

private:
    SdlWindow() = default;
    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    bool m_vsync = false;
    std::string m_description;
};

}  // namespace backend
