// A real window with an OpenGL 3.3 core context for the rendering tests,
// made with SDL directly (the game's window loop is not needed to draw a
// frame): under Xvfb when DISPLAY is set, else through Mesa's off-screen EGL.
// One per test program; a test that cannot have one skips with the reason.
#pragma once

#include <SDL.h>

#include <string>

#include "backend/sdl/gl/GlRenderer.h"
#include "platform/render/Texture.h"

namespace render_test {

class GlTestWindow {
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;

    // The shared window, made on first use; nullptr when none can be had (see problem()).
    static GlTestWindow* get() {
        static GlTestWindow* window = [] {
            auto* w = new GlTestWindow;
            if (!w->open()) {
                s_problem = w->m_problem;
                s_rendererFailed = w->m_rendererFailed;
                delete w;
                return static_cast<GlTestWindow*>(nullptr);
            }
            return w;
        }();
        return window;
    }
    static const std::string& problem() { return s_problem; }
    // True when a window and context were had but the renderer failed (a fault, not a missing display).
    static bool rendererFailed() { return s_rendererFailed; }

    backend::GlRenderer& renderer() { return *m_renderer; }
    SDL_Window* window() const { return m_window; }

    // Draws the engine's frame and reads it back (rows bottom-up).
    engine::Texture draw(engine::Engine& e) {
        m_renderer->drawFrame(e, kWidth, kHeight, 0.0f);
        engine::Texture pixels;
        m_renderer->readPixels(pixels, kWidth, kHeight);
        SDL_GL_SwapWindow(m_window);
        return pixels;
    }

private:
    bool open() {
        // With no display SDL takes its off-screen driver by itself; say so when asked for.
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            m_problem = std::string("no video device: ") + SDL_GetError();
            return false;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        m_window = SDL_CreateWindow("render test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight,
                                    SDL_WINDOW_OPENGL);
        if (!m_window) {
            m_problem = std::string("no window: ") + SDL_GetError();
            return false;
        }
        m_context = SDL_GL_CreateContext(m_window);
        if (!m_context) {
            m_problem = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
            return false;
        }
        SDL_GL_SetSwapInterval(0);
        m_renderer = new backend::GlRenderer;
        std::string error;
        if (!m_renderer->init(&error)) {
            m_problem = "the renderer did not start: " + error;
            m_rendererFailed = true;
            return false;
        }
        return true;
    }

    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    backend::GlRenderer* m_renderer = nullptr;  // lives as long as the process, with its context
    std::string m_problem;
    bool m_rendererFailed = false;
    static inline std::string s_problem;
    static inline bool s_rendererFailed = false;
};

// Skips the test when there is no window to draw in; fails it when the renderer would not start.
#define REQUIRE_GL_WINDOW(var)                                                                    \
    render_test::GlTestWindow* var = render_test::GlTestWindow::get();                            \
    if (!var && render_test::GlTestWindow::rendererFailed()) FAIL() << render_test::GlTestWindow::problem(); \
    if (!var) GTEST_SKIP() << "no OpenGL window here (" << render_test::GlTestWindow::problem()      \
                           << "); run under Xvfb or with Mesa's EGL"

}  // namespace render_test
