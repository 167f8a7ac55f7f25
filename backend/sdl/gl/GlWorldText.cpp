/*
 * Turns the frame's world texts into coloured, textured triangles and draws them with blending and
 * depth testing. Usually prepare fills m_vertices, sign hashes them, and draw later wraps flush
 * between begin and end. In drawLayingOut, begin comes first, because the atlas can call flush in
 * the middle of the layout. Flush draws and empties the queue, and needs the font pointer that
 * begin sets and end clears.
 */
#include "backend/sdl/gl/GlWorldText.h"

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/TextMesh.h"
#include "platform/scene/SceneObject.h"

namespace backend::gl {

namespace {

// Reads the anchor's number as a cell in rows of three: 5 gives column 2, row 1, so x = 1.0 and y
// = 0.5.
void anchorFractions(engine::TextMesh::Anchor a, float* x, float* y) {
    const int i = static_cast<int>(a);
    *x = static_cast<float>(i % 3) * 0.5f;
    *y = static_cast<float>(i / 3) * 0.5f;
}

}  // namespace

// The GL context must still be current here if init has run.
WorldTextPass::~WorldTextPass() {
    if (m_vao) glDeleteVertexArrays(1, &m_vao);
    if (m_buffer) glDeleteBuffers(1, &m_buffer);
}

bool WorldTextPass::init(std::string* /*outError*/) {
    m_program.define("3D text", worldTextVertexSource, worldTextFragmentSource);
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_buffer);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    // GL_TRUE scales each colour byte from 0..255 to 0..1 for the shader.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    return true;
}

void WorldTextPass::flush() {
    if (m_vertices.empty() || !m_font) return;
    glActiveTexture(GL_TEXTURE0 + kUnitFont);
    glBindTexture(GL_TEXTURE_2D, m_font->texture());
    // A sampler object left on this unit would override the atlas texture's own filtering.
    glBindSampler(kUnitFont, 0);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    const size_t bytes = m_vertices.size() * sizeof(Vertex);
    // Storage grows at least twofold and never shrinks: with 1000 bytes held, a need of 1200
    // allocates 2000.
    if (bytes > m_capacity) {
        m_capacity = std::max(bytes, m_capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_capacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), m_vertices.data());
    glBindVertexArray(m_vao);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_vertices.size()));
    glBindVertexArray(0);
    if (m_stats) ++m_stats->drawCalls;
    m_vertices.clear();
}

void WorldTextPass::prepare(const FrameScene& scene, FontAtlas& font) {
    m_vertices.clear();
    if (scene.texts.empty() || !font.ready()) return;
    for (const engine::TextMesh* t : scene.texts) {
        // Written as a negation so that a NaN size is skipped too.
        if (t->text.empty() || !(t->size > 0.0f)) continue;
        TextStyle style;
        style.bold = t->bold;
        style.distanceField = true;
        style.size = t->size;
        float ax = 0.5f;
        float ay = 0.5f;
        anchorFractions(t->anchor, &ax, &ay);
        m_glyphs.clear();
        font.layout(t->text, style, 0.0f, 0.0f, ax, ay, 0.0f, m_glyphs);
        const engine::Mat4 toWorld = t->object().localToWorld();
        // A negative determinant means the transform mirrors the text, which reverses the winding
        // of its triangles.
        const bool mirrored = glm::determinant(glm::mat3(toWorld)) < 0.0f;
        const std::uint32_t color = packColor(t->color);
        auto corner = [&](float x, float y, float u, float w) {
            // Layout y grows downward, the object's y upward.
            const engine::Vec4 p = toWorld * engine::Vec4(x, -y, 0.0f, 1.0f);
            m_vertices.push_back({{p.x, p.y, p.z}, {u, w}, color});
        };
        for (const PlacedGlyph& g : m_glyphs) {
            // Clockwise seen from the readable side: top-left, top-right, bottom-right, then bottom-left.
            const float xs[4] = {g.x0, g.x1, g.x1, g.x0};
            const float ys[4] = {g.y0, g.y0, g.y1, g.y1};
            const float us[4] = {g.u0, g.u1, g.u1, g.u0};
            const float vs[4] = {g.v0, g.v0, g.v1, g.v1};
            const int order[6] = {0, 1, 2, 0, 2, 3};
            for (int k = 0; k < 6; ++k) {
                // Mirrored quads are emitted backwards (3, 2, 0, 2, 1, 0), so they still face
                // front and survive culling.
                const int i = order[mirrored ? 5 - k : k];
                corner(xs[i], ys[i], us[i], vs[i]);
            }
        }
    }
}

void WorldTextPass::sign(FrameSignature& s) const {
    s.add(m_vertices.size());
    // Vertex is 24 bytes with no padding, so equal layouts give equal bytes.
    if (!m_vertices.empty()) s.bytes(m_vertices.data(), m_vertices.size() * sizeof(Vertex));
}

bool WorldTextPass::begin(const FrameView& v, FontAtlas& font, RenderStats& stats) {
    if (!m_program.ensure()) return false;
    m_font = &font;
    m_stats = &stats;
    m_program.use();
    glUniformMatrix4fv(m_program.location(U::ViewProj), 1, GL_FALSE, glm::value_ptr(v.viewProj));
    glUniform3fv(m_program.location(U::CameraPos), 1, glm::value_ptr(v.cameraPos));
    glUniform3fv(m_program.location(U::FogColor), 1, glm::value_ptr(v.fogColor));
    glUniform1f(m_program.location(U::FogDensity), v.fogDensity);
    glUniform1f(m_program.location(U::FogOn), v.fog ? 1.0f : 0.0f);
    glEnable(GL_DEPTH_TEST);
    // Texts test against the world's depth but write none, so a quad's transparent parts hide
    // nothing drawn later.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage accumulates: 0.5 over an opaque 1.0 stays 1.0,
    // where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    return true;
}

// Depth testing, culling and the clockwise front face stay as begin set them.
void WorldTextPass::end() {
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    m_font = nullptr;
    m_stats = nullptr;
}

void WorldTextPass::draw(const FrameView& view, FontAtlas& font, RenderStats& stats) {
    if (m_vertices.empty() || !begin(view, font, stats)) {
        // Drops the queue when the program isn't available.
        m_vertices.clear();
        return;
    }
    flush();
    end();
}

void WorldTextPass::drawLayingOut(const FrameScene& scene, FontAtlas& font, RenderStats& stats) {
    if (scene.texts.empty() || !font.ready() || !begin(scene.view, font, stats)) return;
    // Queued vertices hold coordinates into the current atlas, so they must be drawn before it is
    // emptied.
    font.setBeforeReset([this] { flush(); });
    prepare(scene, font);
    // The callback captures this pass and must not outlive the call.
    font.setBeforeReset({});
    flush();
    end();
}

}  // namespace backend::gl
