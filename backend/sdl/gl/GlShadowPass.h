// The sun's shadow map: one orthographic depth map fitted around the part of
// the view nearest the camera (up to kShadowDistance), its position snapped
// to whole texels so shadows do not shimmer as the camera moves.
#pragma once

#include <string>

#include "backend/sdl/gl/GlFrame.h"
#include "backend/sdl/gl/GlRenderer.h"
#include "backend/sdl/gl/GlShaders.h"
#include "backend/sdl/gl/GlTargets.h"

namespace backend::gl {

class ShadowPass {
public:
    static constexpr float kShadowDistance = 50.0f;  // (m) from the camera
    static constexpr int kMapSize = 1024;            // (texels) a side

    // The depth program is built when shadows are first drawn.
    bool init(std::string* outError);
    bool buildProgram(std::string* outError) { return m_depth.ensure(outError); }
    // Lets go of the shadow map (a mode without shadows keeps none).
    void release() { m_map.release(); }
    // Fits the light's view, draws the casters and fills the shadow fields of scene.view.
    void draw(FrameScene& scene, RenderStats& stats);

private:
    ShaderProgram m_depth;
    ShadowMap m_map;
    std::vector<IndexRange> m_ranges;  // a caster's chunks in the light's box
};

}  // namespace backend::gl
