// 3D texts (TextMesh) in the world: distance-field glyphs from the font
// atlas on quads in each text object's x-y plane, blended over the opaque
// world, depth tested, one draw for all of them unless the atlas fills up.
#pragma once

#include <string>
#include <vector>

#include "backend/sdl/gl/GlFontAtlas.h"
#include "backend/sdl/gl/GlFrame.h"
#include "backend/sdl/gl/GlRenderer.h"
#include "backend/sdl/gl/GlShaders.h"

namespace backend::gl {

class WorldTextPass {
public:
    WorldTextPass() = default;
    ~WorldTextPass();
    WorldTextPass(const WorldTextPass&) = delete;
    WorldTextPass& operator=(const WorldTextPass&) = delete;

    bool init(std::string* outError);
    void draw(const FrameScene& scene, FontAtlas& font, RenderStats& stats);
    // Draws what is queued (the font atlas calls it before it empties).
    void flush();

private:
    struct Vertex {
        float position[3];
        float uv[2];
        std::uint32_t color;
    };
    ShaderProgram m_program;
    GLuint m_vao = 0;
    GLuint m_buffer = 0;
    size_t m_capacity = 0;
    std::vector<Vertex> m_vertices;
    std::vector<PlacedGlyph> m_glyphs;
    FontAtlas* m_font = nullptr;
    RenderStats* m_stats = nullptr;
};

}  // namespace backend::gl
