// The OpenGL renderer of the window back end: draws the loaded scenes (every
// shown MeshRenderer through the main camera, with the sun, shadows, fog, sky
// and water) and then the UI canvases, into the current GL context.
//
// Uses only what OpenGL ES 3.0 also has (GLSL "#version 330 core" here, with
// no features beyond ES 3.0), so a phone build needs new glue, not a new
// renderer. Reads engine::QualitySettings each frame (anti-aliasing samples,
// anisotropic filtering, shadows, render resolution) and
// engine::RenderSettings (ambient, fog, sky, shader globals).
//
// The window loop calls, on the main thread with the context current:
//   init() once, drawFrame() once per drawn frame, readPixels() for screenshots.
#pragma once

#include <memory>
#include <string>

#include "platform/render/Texture.h"

namespace engine {
class Engine;
}

namespace backend {

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles the shaders and makes the fixed resources. False with a
    // message (with the driver's info log for a failed shader) otherwise.
    bool init(std::string* outError);
    // Draws the frame for a window of the given size in pixels (the drawable
    // size). interpolation is the fraction of a physics step past the last
    // one, for smooth motion of simulated bodies.
    void drawFrame(engine::Engine& engine, int windowWidth, int windowHeight, float interpolation);
    // The last drawn frame's pixels, rows from the bottom up (engine::Texture's order).
    bool readPixels(engine::Texture& out, int windowWidth, int windowHeight);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace backend
