// 3D texts (TextMesh) in the world: distance-field glyphs from the font
// atlas on quads in each text object's x-y plane, blended over the opaque
// world, depth tested, one draw for all of them unless the atlas fills up.
//
// Laid out before the frame is drawn (prepare), so that the frame's
// signature can see them, and drawn later in the frame (draw).
#pragma once

#include <string>
#include <vector>

#include "backend/sdl/gl/GlFontAtlas.h"
#include "backend/sdl/gl/GlFrame.h"
#include "backend/sdl/gl/GlRenderer.h"
#include "backend/sdl/gl/GlShaders.h"
#include "backend/sdl/gl/GlSignature.h"

namespace backend::gl {

class WorldTextPass {
public:
    WorldTextPass() = default;
    ~WorldTextPass();
    WorldTextPass(const WorldTextPass&) = delete;
    WorldTextPass& operator=(const WorldTextPass&) = delete;

    // Makes the buffers; the program is built when 3D text is first drawn.
    bool init(std::string* outError);
    bool buildProgram(std::string* outError) { return m_program.ensure(outError); }
    // Lays out the frame's texts (new glyphs go into the atlas); draws nothing.
    void prepare(const FrameScene& scene, FontAtlas& font);
    // What prepare laid out, for the frame's signature.
    void sign(FrameSignature& signature) const;
    // Draws what prepare laid out into the bound framebuffer.
    void draw(const FrameView& view, FontAtlas& font, RenderStats& stats);
    // Lays out and draws together, drawing what is queued each time the atlas
    // must be emptied: for a frame with more glyphs than the atlas holds.
    void drawLayingOut(const FrameScene& scene, FontAtlas& font, RenderStats& stats);
    // Draws what is queued.
    void flush();

private:
    bool begin(const FrameView& view, FontAtlas& font, RenderStats& stats);
    void end();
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
