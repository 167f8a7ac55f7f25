/*
 * Opens an SDL window with a GL context, presents its back buffer and answers questions about its
 * size and state. open() is the one way in: it builds the object step by step, and the destructor
 * undoes whatever part was reached, so each failure path can simply return. The few GL functions
 * needed here are looked up through SDL by name, after the context has been made current. The
 * size, state and swap methods hand the stored window to SDL.
 */
#include "backend/sdl/SdlWindow.h"

#include <string_view>

#include <fmt/format.h>

namespace backend {

namespace {
// glGetString without including the GL headers here: SDL hands out the entry point.
using GetStringFn = const unsigned char* (*)(unsigned int);
using ClearColorFn = void (*)(float, float, float, float);
using ClearFn = void (*)(unsigned int);
constexpr unsigned int kGlVendor = 0x1F00, kGlRenderer = 0x1F01, kGlVersion = 0x1F02;
constexpr unsigned int kGlColorBufferBit = 0x00004000;

// Gives "?" when the entry point was not found or GL has no answer, so the description can be
// built in any case.
std::string glString(GetStringFn getString, unsigned int name) {
    const unsigned char* s = getString ? getString(name) : nullptr;
    return s ? reinterpret_cast<const char*>(s) : "?";
}
}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowSettings& settings, std::string* outError) {
    auto fail = [&](std::string message) {
        if (outError) *outError = std::move(message);
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(fmt::format("no display to open a window on ({}); play without one with --headless",
                                SDL_GetError()));

    // From here on the destructor balances SDL_InitSubSystem, which is why the object is made only
    // after that call succeeded. Each error text is formatted before the object goes, while
    // SDL_GetError still holds the reason.
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->m_window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   settings.width, settings.height, flags);
    if (!w->m_window)
        return fail(fmt::format("cannot open a window with OpenGL ({}); play without one with --headless",
                                SDL_GetError()));
    w->m_context = SDL_GL_CreateContext(w->m_window);
    if (!w->m_context)
        return fail(fmt::format("no OpenGL 3.3 core context on this display ({}); the game needs OpenGL 3.3, "
                                "or play without a window with --headless",
                                SDL_GetError()));
    if (SDL_GL_MakeCurrent(w->m_window, w->m_context) != 0)
        return fail(fmt::format("the OpenGL context cannot be used ({}); play without a window with --headless",
                                SDL_GetError()));

    // True only when vsync was asked for and the driver accepted it; a refusal is no error.
    w->m_vsync = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
    // Turned off explicitly, since a driver may start with it on.
    if (!settings.vsync) SDL_GL_SetSwapInterval(0);
    auto getString = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString"));
    w->m_description = fmt::format("OpenGL {}, {} ({})", glString(getString, kGlVersion),
                                   glString(getString, kGlRenderer), glString(getString, kGlVendor));
    return w;
}

SdlWindow::~SdlWindow() {
    // The context goes before its window, and the subsystem last. Either handle may be null after
    // a failed open().
    if (m_context) SDL_GL_DeleteContext(m_context);
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::drawableSize(int& outWidth, int& outHeight) const { SDL_GL_GetDrawableSize(m_window, &outWidth, &outHeight); }

void SdlWindow::windowSize(int& outWidth, int& outHeight) const { SDL_GetWindowSize(m_window, &outWidth, &outHeight); }

bool SdlWindow::minimised() const { return (SDL_GetWindowFlags(m_window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0; }

bool SdlWindow::offscreen() const {
    // The name is null while no video driver runs, and a string_view must not be built from null.
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::string_view(driver) == "offscreen";
}

void SdlWindow::swap() { SDL_GL_SwapWindow(m_window); }

void SdlWindow::showColour(float red, float green, float blue) {
    auto clearColor = reinterpret_cast<ClearColorFn>(SDL_GL_GetProcAddress("glClearColor"));
    auto clear = reinterpret_cast<ClearFn>(SDL_GL_GetProcAddress("glClear"));
    if (!clearColor || !clear) return;
    clearColor(red, green, blue, 1.0f);
    clear(kGlColorBufferBit);
    swap();
}

}  // namespace backend
