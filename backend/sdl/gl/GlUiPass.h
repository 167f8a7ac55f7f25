// The UI over the picture: every shown canvas in sort order, each tree depth
// first, parents under their children. Rectangles come from the same layout
// rules as RectTransform::screenRect (worked out top-down here, once per
// object); objects turned about z are drawn turned about their pivot, with
// everything under them.
//
// Drawn: UiImage (flat colour or sprite, tint, fill amount for horizontal,
// vertical and radial fills, preserve aspect), UiRawImage, a button's
// pressed look (its image colour times pressedTint), a slider's track, fill
// and handle at its value, group alpha, UiText with the real font (size =
// fontSize times the canvas scale, alignment, "\n", wrapping at spaces when
// a line is wider than the box), and a TextMesh placed under a canvas.
//
// All of it goes into one vertex stream; a draw call is issued only when
// the sprite texture changes. The stream is made before the frame is drawn
// (prepare), so that the frame's signature can see it, and drawn at the end
// of the frame (draw).
#pragma once

#include <string>
#include <vector>

#include "backend/sdl/gl/GlFontAtlas.h"
#include "backend/sdl/gl/GlRenderer.h"
#include "backend/sdl/gl/GlShaders.h"
#include "backend/sdl/gl/GlSignature.h"
#include "backend/sdl/gl/GlTextureCache.h"
#include "platform/math/Types.h"

namespace engine {
class Canvas;
class SceneObject;
}  // namespace engine

namespace backend::gl {

// A 2D affine map of pixel positions: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    engine::Vec2 apply(engine::Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine2 then(const Affine2& inner) const;  // this ∘ inner
    static Affine2 rotationAbout(engine::Vec2 pivot, float radiansCounterClockwise);
    bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
};

class UiPass {
public:
    UiPass() = default;
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    // Builds the program: the first frame needs it.
    bool init(std::string* outError);
    // Lays out the canvases for a window of the given size whose UI
    // coordinates span screenWidth x screenHeight (the machine's screen): the
    // vertices, with new glyphs put into the atlas and new sprites uploaded.
    void prepare(const std::vector<engine::Canvas*>& canvases, FontAtlas& font, TextureCache& textures,
                 int windowWidth, int windowHeight, int screenWidth, int screenHeight);
    // What prepare laid out, for the frame's signature.
    void sign(FrameSignature& signature) const;
    // Draws what prepare laid out over the bound framebuffer.
    void draw(int windowWidth, int windowHeight, RenderStats& stats);
    // Lays out and draws together, drawing what is queued each time the atlas
    // must be emptied: for a frame with more glyphs than the atlas holds.
    void drawLayingOut(const std::vector<engine::Canvas*>& canvases, FontAtlas& font, TextureCache& textures,
                       int windowWidth, int windowHeight, int screenWidth, int screenHeight, RenderStats& stats);
    // Draws what is queued.
    void flush();

private:
    struct Vertex {
        float x, y, u, v;
        std::uint32_t color;
        float mode;  // 0 flat, 1 texture, 2 font
    };
    struct Batch {
        GLuint texture;
        GLint first;
        GLsizei count;
    };
    struct Node {
        engine::Rect rect;          // children lay out in this (screen pixels before the affine)
        engine::Rect canvasRect;
        engine::Vec2 scaleBelowCanvas{1.0f};
        float canvasFactor = 1.0f;
        float alpha = 1.0f;
        Affine2 transform;
    };
    void begin(int windowWidth, int windowHeight, RenderStats& stats);
    void end();
    void visit(engine::SceneObject& o, const Node& parent);
    // Starts (or continues) a batch with this texture (0: any) and returns where to write.
    Vertex* reserve(GLuint texture, size_t vertices);
    void quad(const Affine2& t, engine::Rect r, float u0, float v0, float u1, float v1, std::uint32_t color, float mode,
              GLuint texture);
    void radial(const Affine2& t, engine::Rect r, float fill, std::uint32_t color, float mode, GLuint texture);
    void text(const Affine2& t, const engine::Rect& box, std::string_view s, float pixels, bool bold, float alignX,
              float alignY, bool wrap, std::uint32_t color);

    ShaderProgram m_program;
    GLuint m_vao = 0;
    GLuint m_buffer = 0;
    size_t m_capacity = 0;
    std::vector<Vertex> m_vertices;
    std::vector<Batch> m_batches;
    std::vector<PlacedGlyph> m_glyphs;
    FontAtlas* m_font = nullptr;
    TextureCache* m_textures = nullptr;
    RenderStats* m_stats = nullptr;
    float m_unitsPerPixel = 1.0f;
};

}  // namespace backend::gl
