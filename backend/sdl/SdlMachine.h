// The machine of a window run: the screen is the window's drawable area,
// links open in the desktop's handler, screen pixels come from the renderer.
//
// Implements:
//   [x] screen size (px, the drawable size, updated by the window loop)
//   [x] URL opening through SDL_OpenURL (the desktop's handler started with
//       the link as its one argument, never through a shell); only links of
//       the schemes http, https and market are passed on, others are logged
//       and dropped
//   [x] reading screen pixels: the last drawn frame, through the renderer
//   [x] platform name "desktop"
#pragma once

#include <string>
#include <string_view>

#include "platform/machine/Machine.h"

namespace backend {

class GlRenderer;

class SdlMachine : public engine::Machine {
public:
    SdlMachine(GlRenderer& renderer, int width, int height) : m_renderer(renderer), m_width(width), m_height(height) {}

    int screenWidth() const override { return m_width; }
    int screenHeight() const override { return m_height; }
    void openUrl(std::string_view url) override;
    std::string platformName() const override { return "desktop"; }
    bool readScreenPixels(engine::Texture& out) override;

    void setScreenSize(int width, int height) {
        m_width = width;
        m_height = height;
    }
    // Whether a link may be handed to the desktop: a known scheme, then
    // printable characters without spaces.
    static bool isOpenableUrl(std::string_view url);

private:
    GlRenderer& m_renderer;
    int m_width;
    int m_height;
};

}  // namespace backend
