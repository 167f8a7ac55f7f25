// The camera's view of the world: opaque surfaces (by shading, front to
// back), the sky behind them (a full-screen pass at the far plane, so only
// uncovered pixels pay for it), then transparent surfaces (glass, water)
// back to front. Each surface shading has a program for each set of features
// it is drawn with (shadow lookups, point lights, snow: see SurfaceFeatures),
// built when first needed; the frame's uniforms are set once per program per
// frame.
#pragma once

#include <array>
#include <string>

#include "backend/sdl/gl/GlFrame.h"
#include "backend/sdl/gl/GlRenderer.h"
#include "backend/sdl/gl/GlShaders.h"
#include "backend/sdl/gl/GlSignature.h"

namespace backend::gl {

class ScenePass {
public:
    ScenePass() = default;
    ~ScenePass();
    ScenePass(const ScenePass&) = delete;
    ScenePass& operator=(const ScenePass&) = delete;

    // Makes the fixed resources; the programs are built when first drawn with.
    bool init(std::string* outError);
    // Builds every program now (tests: every variant compiles and links).
    bool buildAll(std::string* outError);
    // Draws into the bound framebuffer (its viewport set, depth cleared).
    void drawOpaque(const FrameScene& scene, const TextureCache& textures, RenderStats& stats);
    void drawSky(const FrameView& view, RenderStats& stats);
    void drawTransparent(const FrameScene& scene, const TextureCache& textures, RenderStats& stats);
    // Adds to the frame's signature what the passes above read of the surfaces
    // (and of the casters, when shadows are drawn): keep it in step with drawItems.
    static void sign(const FrameScene& scene, bool shadows, FrameSignature& signature);

private:
    // The shading's program, built on first use; nullptr when it does not build.
    ShaderProgram* program(SurfaceKind kind, SurfaceFeatures features);
    // What this surface is drawn with in this frame.
    static SurfaceFeatures featuresOf(const DrawItem& d, const FrameView& v);
    void beginFrameUniforms(ShaderProgram& p, const FrameView& v);
    void drawItems(const std::vector<DrawItem>& items, const std::vector<IndexRange>& ranges, const FrameView& v,
                   const TextureCache& textures, RenderStats& stats);

    std::array<std::array<ShaderProgram, SurfaceFeatures::kCount>, static_cast<size_t>(SurfaceKind::Count)> m_surface;
    ShaderProgram m_sky;
    GLuint m_emptyVao = 0;
    // Programs whose frame uniforms are set this frame.
    std::array<std::array<std::uint32_t, SurfaceFeatures::kCount>, static_cast<size_t>(SurfaceKind::Count)> m_stamp{};
    std::uint32_t m_frame = 0;
};

}  // namespace backend::gl
