/*
 * Turns a tree of UI objects into one list of coloured triangles and sends it to OpenGL. prepare
 * empties the list and walks each canvas with visit, which hands a Node of layout, scale, alpha
 * and transform down to the children and queues shapes through quad, radial and text. Those three
 * write through reserve, which groups vertices into batches by sprite texture. flush uploads the
 * list, issues one draw call per batch and empties it, so sign has to run between prepare and
 * draw. drawLayingOut instead sets the GL state first, because the font atlas may call for a flush
 * in the middle of the layout.
 */
#include "backend/sdl/gl/GlUiPass.h"

#include <algorithm>
#include <cmath>

#include "platform/render/TextMesh.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectables.h"
#include "platform/ui/UiGroup.h"

namespace backend::gl {

using engine::Rect;
using engine::Vec2;

namespace {

// The mode travels in each vertex rather than in a uniform, so flat shapes, sprites and glyphs can
// share one draw call.
constexpr float kModeFlat = 0.0f;
constexpr float kModeTexture = 1.0f;
constexpr float kModeFont = 2.0f;
constexpr float kTwoPi = 6.28318531f;

// rgbScale leaves the opacity alone and alpha leaves the colour alone, so a pressed button changes
// shade without becoming more transparent.
std::uint32_t tinted(const engine::Color& c, float rgbScale, float alpha) {
    return packColor({c.r * rgbScale, c.g * rgbScale, c.b * rgbScale, c.a * alpha});
}

// The rectangle of a RectTransform inside its parent's (RectTransform::screenRect, top-down).
Rect layoutRect(const engine::RectTransform& rt, const Rect& parent, Vec2 pixelsPerUnit, Vec2 ownScale) {
    // The anchors pick a span of the parent, sizeDelta widens it, and the own scale then shrinks
    // or grows the result about the pivot. With a parent 800 wide at x = 0, both anchors and the
    // pivot at 0.5, sizeDelta 100 and 2 pixels per unit, w is 200 and px is 400, so x is 300; an
    // own scale of 0.5 gives width 100 at x = 350.
    const float x0 = parent.x + rt.anchorMin.x * parent.width;
    const float x1 = parent.x + rt.anchorMax.x * parent.width;
    const float y0 = parent.y + rt.anchorMin.y * parent.height;
    const float y1 = parent.y + rt.anchorMax.y * parent.height;
    const float w = (x1 - x0) + rt.sizeDelta.x * pixelsPerUnit.x;
    const float h = (y1 - y0) + rt.sizeDelta.y * pixelsPerUnit.y;
    const float px = x0 + (x1 - x0) * rt.pivot.x + rt.anchoredPosition.x * pixelsPerUnit.x;
    const float py = y0 + (y1 - y0) * rt.pivot.y + rt.anchoredPosition.y * pixelsPerUnit.y;
    const float sw = w * ownScale.x;
    const float sh = h * ownScale.y;
    return {px - rt.pivot.x * sw, py - rt.pivot.y * sh, sw, sh};
}

// The turn about z of a rotation, counter-clockwise on screen for a positive angle (radians).
float zAngle(const engine::Quat& q) {
    // For a pure z rotation this gives back its angle; any tilt about x or y has no place in a
    // flat picture and is dropped.
    return std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
}

// The index counts row by row through a 3 x 3 grid from the top left: 5 gives column 2 and row 1,
// so x = 1 and y = 0.5, the middle of the right edge.
void alignFractions(int index, float* x, float* y) {
    *x = static_cast<float>(index % 3) * 0.5f;
    *y = static_cast<float>(index / 3) * 0.5f;
}

// A rectangle fitted inside r with the texture's proportions, centred.
Rect fitAspect(const Rect& r, float textureAspect) {
    // Written as a negated test so that a NaN aspect is turned away along with zero and negative
    // ones; the height test keeps the division below from dividing by zero.
    if (!(textureAspect > 0.0f) || r.height == 0.0f) return r;
    const float rectAspect = r.width / r.height;
    // The rectangle is too wide for the texture: 200 x 100 with aspect 1 becomes 100 x 100, moved
    // right by 50.
    if (std::abs(rectAspect) > textureAspect) {
        const float w = r.height * textureAspect * (r.width < 0 ? -1.0f : 1.0f);
        return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
    }
    // Too tall or an exact match: 100 x 200 with aspect 1 becomes 100 x 100, moved down by 50.
    const float h = r.width / textureAspect * (r.height < 0 ? -1.0f : 1.0f);
    return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
}

}  // namespace

// The argument acts first and this map second, so then() on a parent's transform keeps the
// parent's map outermost. Swapping the two gives a different result once a turn and a shift or
// uneven scale are mixed.
Affine2 Affine2::then(const Affine2& i) const {
    Affine2 r;
    r.a = a * i.a + c * i.b;
    r.b = b * i.a + d * i.b;
    r.c = a * i.c + c * i.d;
    r.d = b * i.c + d * i.d;
    r.tx = a * i.tx + c * i.ty + tx;
    r.ty = b * i.tx + d * i.ty + ty;
    return r;
}

Affine2 Affine2::rotationAbout(Vec2 p, float angle) {
    // Screen y points down, so a counter-clockwise turn is x' = cos x + sin y, y' = -sin x + cos y.
    Affine2 r;
    const float cs = std::cos(angle);
    const float sn = std::sin(angle);
    r.a = cs;
    r.c = sn;
    r.b = -sn;
    r.d = cs;
    // The shift is chosen so that p maps to itself. For a quarter turn about (10, 0), tx and ty
    // are both 10: (10, 0) stays put, and (20, 0) goes to (10, -10), which is above the pivot on
    // screen.
    r.tx = p.x - (r.a * p.x + r.c * p.y);
    r.ty = p.y - (r.b * p.x + r.d * p.y);
    return r;
}

// Deleting needs the GL context to be current still. If init did not get as far as making the
// names, they are 0 and no GL call is made.
UiPass::~UiPass() {
    if (m_vao) glDeleteVertexArrays(1, &m_vao);
    if (m_buffer) glDeleteBuffers(1, &m_buffer);
}

// The program is built first, so a failed build returns before any GL object has been made.
bool UiPass::init(std::string* outError) {
    if (!m_program.build("ui", uiVertexSource(), uiFragmentSource(), outError)) return false;
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_buffer);
    // The vertex array records the attribute layout together with the buffer bound here. flush may
    // give the buffer new storage later without repeating this, since the buffer's name stays the
    // same.
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    // GL_TRUE maps each colour byte from 0..255 to 0..1 for the shader.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, mode)));
    glBindVertexArray(0);
    return true;
}

// A new batch starts only when two different real textures meet; texture 0 fits into any batch.
// The sequence 0, 7, 0, 7, 9 therefore makes two batches, the first with texture 7. The returned
// pointer holds only until the next call, as growing the vector can move its storage.
UiPass::Vertex* UiPass::reserve(GLuint texture, size_t count) {
    const bool needNew = m_batches.empty() || (texture != 0 && m_batches.back().texture != 0 && m_batches.back().texture != texture);
    if (needNew) m_batches.push_back({texture, static_cast<GLint>(m_vertices.size()), 0});
    Batch& b = m_batches.back();
    // A batch opened by flat shapes or text takes on the first real texture that joins it.
    if (texture != 0) b.texture = texture;
    b.count += static_cast<GLsizei>(count);
    const size_t at = m_vertices.size();
    m_vertices.resize(at + count);
    return &m_vertices[at];
}

void UiPass::quad(const Affine2& t, Rect r, float u0, float v0, float u1, float v1, std::uint32_t color, float mode,
                  GLuint texture) {
    // Corners run top left, top right, bottom right, bottom left, so v0 belongs to the top edge.
    // Sprite callers pass v from 1 down to 0 because their v grows upwards.
    const Vec2 p[4] = {t.apply({r.x, r.y}), t.apply({r.x + r.width, r.y}), t.apply({r.x + r.width, r.y + r.height}),
                       t.apply({r.x, r.y + r.height})};
    const float us[4] = {u0, u1, u1, u0};
    const float vs[4] = {v0, v0, v1, v1};
    Vertex* out = reserve(texture, 6);
    // Two triangles sharing the diagonal from corner 0 to corner 2; there is no index buffer, so
    // those two corners are written twice.
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int k = 0; k < 6; ++k) {
        const int i = order[k];
        out[k] = {p[i].x, p[i].y, us[i], vs[i], color, mode};
    }
}

// Builds the filled sector as a fan of triangles from the centre to points on the rectangle's
// edge.
void UiPass::radial(const Affine2& t, Rect r, float fill, std::uint32_t color, float mode, GLuint texture) {
    // From straight down, clockwise on screen.
    const float end = std::clamp(fill, 0.0f, 1.0f) * kTwoPi;
    if (end <= 0.0f) return;
    const Vec2 c = r.center();
    const float hw = r.width * 0.5f;
    const float hh = r.height * 0.5f;
    // A rectangle without area would make the divisions in boundary and vertexAt divide by zero.
    if (hw == 0.0f || hh == 0.0f) return;
    // Follows a ray from the centre until it meets the nearer edge. With hw = 50, hh = 20 and a
    // quarter turn, dir is (-1, 0) and k is 50, which lands on the middle of the left edge.
    auto boundary = [&](float phi) {
        const Vec2 dir(-std::sin(phi), std::cos(phi));
        const float k = 1.0f / std::max(std::abs(dir.x) / std::abs(hw), std::abs(dir.y) / std::abs(hh));
        return c + dir * k;
    };
    // Room for the start, up to four corners and the end.
    float angles[6];
    int n = 0;
    angles[n++] = 0.0f;
    float corners[4];
    int nc = 0;
    // Each corner passed by the sweep needs its own fan point, or the straight edge between its
    // neighbours would cut it off. For a square at fill 0.5 the angles are 0, 1/4 pi, 3/4 pi and
    // pi, which makes three triangles.
    for (const Vec2 o : {Vec2(-hw, hh), Vec2(-hw, -hh), Vec2(hw, -hh), Vec2(hw, hh)}) {
        float phi = std::atan2(-o.x, o.y);
        if (phi < 0.0f) phi += kTwoPi;
        corners[nc++] = phi;
    }
    // A negative width or height changes the order in which the corners come, and the fan needs
    // rising angles.
    std::sort(corners, corners + nc);
    for (float phi : corners) {
        // The strict comparisons keep out a corner that coincides with the start or the end, which
        // would add an empty triangle.
        if (phi > 0.0f && phi < end) angles[n++] = phi;
    }
    angles[n++] = end;
    // Texture coordinates come from the position before the transform, so the sprite turns with
    // its shape and the fill uncovers it in place.
    auto vertexAt = [&](Vec2 p) {
        const Vec2 s = t.apply(p);
        return Vertex{s.x, s.y, (p.x - r.x) / r.width, 1.0f - (p.y - r.y) / r.height, color, mode};
    };
    Vertex* out = reserve(texture, static_cast<size_t>(n - 1) * 3);
    const Vertex center = vertexAt(c);
    for (int i = 0; i + 1 < n; ++i) {
        *out++ = center;
        *out++ = vertexAt(boundary(angles[i]));
        *out++ = vertexAt(boundary(angles[i + 1]));
    }
}

void UiPass::text(const Affine2& t, const Rect& box, std::string_view s, float pixels, bool bold, float alignX,
                  float alignY, bool wrap, std::uint32_t color) {
    // The negated comparison also rejects a NaN size. m_font is null outside a layout and its
    // drawing, since end() and an empty draw() drop it.
    if (s.empty() || !(pixels > 0.5f) || !m_font || !m_font->ready()) return;
    TextStyle style;
    style.bold = bold;
    style.size = pixels;
    style.unitsPerPixel = m_unitsPerPixel;
    m_glyphs.clear();
    m_font->layout(s, style, box.width, box.height, alignX, alignY, wrap ? std::abs(box.width) : 0.0f, m_glyphs);
    for (const PlacedGlyph& g : m_glyphs) {
        // Glyph positions are relative to the box's corner. Texture 0 lets text join the current
        // batch, because the atlas has a texture unit of its own.
        quad(t, {box.x + g.x0, box.y + g.y0, g.x1 - g.x0, g.y1 - g.y0}, g.u0, g.v0, g.u1, g.v1, color, kModeFont, 0);
    }
}

// Gathers the object's components, works out its Node from the parent's, queues its shapes and
// then visits the children. An inactive object hides its whole subtree.
void UiPass::visit(engine::SceneObject& o, const Node& parent) {
    if (!o.activeInHierarchy()) return;
    const engine::Canvas* canvas = nullptr;
    const engine::RectTransform* rt = nullptr;
    const engine::UiImage* image = nullptr;
    const engine::UiRawImage* raw = nullptr;
    const engine::UiText* label = nullptr;
    const engine::UiButton* button = nullptr;
    const engine::UiSlider* slider = nullptr;
    const engine::UiGroup* group = nullptr;
    const engine::TextMesh* textMesh = nullptr;
    for (const auto& owned : o.components()) {
        const engine::Component* c = owned.get();
        // RectTransform is tested before the enabled check, so its layout counts either way. A
        // disabled Canvas is passed over, and the object is then laid out like any other.
        if (auto* x = dynamic_cast<const engine::RectTransform*>(c)) {
            rt = x;
        } else if (auto* cv = dynamic_cast<const engine::Canvas*>(c)) {
            if (cv->enabled()) canvas = cv;
        } else if (!c->isActiveAndEnabled()) {
            continue;
        } else if (auto* im = dynamic_cast<const engine::UiImage*>(c)) {
            // The first enabled image, raw image and label win; for the button, slider, group and
            // text mesh below, the last one does.
            image = image ? image : im;
        } else if (auto* ri = dynamic_cast<const engine::UiRawImage*>(c)) {
            raw = raw ? raw : ri;
        } else if (auto* tx = dynamic_cast<const engine::UiText*>(c)) {
            label = label ? label : tx;
        } else if (auto* b = dynamic_cast<const engine::UiButton*>(c)) {
            button = b;
        } else if (auto* sl = dynamic_cast<const engine::UiSlider*>(c)) {
            slider = sl;
        } else if (auto* g = dynamic_cast<const engine::UiGroup*>(c)) {
            group = g;
        } else if (auto* tm = dynamic_cast<const engine::TextMesh*>(c)) {
            textMesh = tm;
        }
    }

    Node node = parent;
    // Nested groups multiply: 0.5 inside 0.5 leaves 0.25.
    if (group) node.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    if (node.alpha <= 0.0f) return;  // nothing under a fully faded group shows

    const Vec2 ownScale(o.localScale());
    Rect rect = parent.rect;
    bool hasRect = false;
    // A canvas starts the layout afresh from the canvas rectangle, with its own factor and no
    // scale gathered from above; its own local scale is not applied.
    if (canvas) {
        node.canvasFactor = canvas->scaleFactor();
        rect = node.canvasRect;
        node.scaleBelowCanvas = Vec2(1.0f);
        hasRect = true;
    } else if (rt) {
        // Offsets and sizes are measured in the parent's scale, while the object's own scale acts
        // only on its finished rectangle. The children inherit both through scaleBelowCanvas.
        rect = layoutRect(*rt, parent.rect, parent.scaleBelowCanvas * parent.canvasFactor, ownScale);
        node.scaleBelowCanvas = parent.scaleBelowCanvas * ownScale;
        hasRect = true;
    } else {
        node.scaleBelowCanvas = parent.scaleBelowCanvas * ownScale;
    }
    // An object without a rectangle draws nothing itself; its children are laid out against the
    // whole canvas, though its scale still reaches them.
    node.rect = hasRect ? rect : node.canvasRect;

    // A turn about z turns this object and everything under it about its pivot.
    const engine::Quat& q = o.localRotation();
    if (hasRect && (q.z != 0.0f || q.x != 0.0f || q.y != 0.0f)) {
        const Vec2 pivot = rt ? Vec2(rect.x + rt->pivot.x * rect.width, rect.y + rt->pivot.y * rect.height) : rect.center();
        const float angle = zAngle(q);
        // The rectangle itself stays upright and the turn lives only in the transform. The pivot
        // is in layout pixels, so the turn has to act before the parent's map.
        if (angle != 0.0f) node.transform = parent.transform.then(Affine2::rotationAbout(pivot, angle));
    }
    const Affine2& t = node.transform;

    if (hasRect) {
        if (image) {
            const float press = button && button->pressed() ? button->pressedTint : 1.0f;
            const std::uint32_t color = tinted(image->color, press, node.alpha);
            const std::shared_ptr<engine::Texture> tex = image->sprite ? image->sprite->texture : nullptr;
            // Without a sprite texture the id is 0 and the image is drawn as a flat colour.
            const GLuint id = tex ? m_textures->get(tex) : 0;
            const float mode = id ? kModeTexture : kModeFlat;
            Rect r = rect;
            if (image->preserveAspect && id && tex->height > 0) {
                r = fitAspect(r, static_cast<float>(tex->width) / static_cast<float>(tex->height));
            }
            const float fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
            switch (image->fillMethod) {
                case engine::UiImage::FillMethod::None: quad(t, r, 0, 1, 1, 0, color, mode, id); break;
                case engine::UiImage::FillMethod::Horizontal:
                    // The quad and its u range are cut by the same share, so the sprite is
                    // uncovered and not squeezed: at 0.25 a 200 wide image shows its left 50
                    // pixels with u from 0 to 0.25.
                    if (fill > 0.0f) quad(t, {r.x, r.y, r.width * fill, r.height}, 0, 1, fill, 0, color, mode, id);
                    break;
                case engine::UiImage::FillMethod::Vertical:
                    if (fill > 0.0f) {
                        // Fills from the bottom up: at 0.25 a 100 high image starts 75 pixels down
                        // and is 25 high, with v from 0.25 at its top to 0 at its bottom.
                        quad(t, {r.x, r.y + r.height * (1.0f - fill), r.width, r.height * fill}, 0, fill, 1, 0, color,
                             mode, id);
                    }
                    break;
                case engine::UiImage::FillMethod::Radial360: radial(t, r, fill, color, mode, id); break;
            }
        }
        if (raw) {
            const GLuint id = raw->texture ? m_textures->get(raw->texture) : 0;
            quad(t, rect, 0, 1, 1, 0, tinted(raw->color, 1.0f, node.alpha), id ? kModeTexture : kModeFlat, id);
        }
        if (slider) {
            // Track, fill up to the value, and a round handle on it.
            const float v = std::clamp(slider->normalizedValue(), 0.0f, 1.0f);
            const float h = std::abs(rect.height);
            // The track is shortened by one knob width so that the handle stays inside the
            // rectangle at both ends. A 200 x 20 slider has a knob of 18 and a span of 182, and
            // the handle's centre runs from 9 to 191.
            const float knob = std::max(h * 0.9f, 8.0f);
            const float trackH = std::max(h * 0.28f, 3.0f);
            const float left = rect.x + knob * 0.5f;
            const float span = std::max(rect.width - knob, 0.0f);
            const float midY = rect.y + rect.height * 0.5f;
            const Rect track{left, midY - trackH * 0.5f, span, trackH};
            quad(t, track, 0, 0, 1, 1, tinted({0.05f, 0.07f, 0.1f, 0.55f}, 1.0f, node.alpha), kModeFlat, 0);
            quad(t, {left, track.y, span * v, trackH}, 0, 0, 1, 1, tinted({0.96f, 0.77f, 0.25f, 1.0f}, 1.0f, node.alpha),
                 kModeFlat, 0);
            const float kx = left + span * v;
            quad(t, {kx - knob * 0.5f, midY - knob * 0.5f, knob, knob}, 0, 1, 1, 0,
                 tinted({1, 1, 1, 1}, 1.0f, node.alpha), kModeTexture, m_textures->disc());
        }
        if (label) {
            // Text follows the vertical scale, the object's own included: fontSize 20 with a
            // canvas factor of 1.5 and scale 1 gives 30.
            const float pixels = label->fontSize * node.canvasFactor * node.scaleBelowCanvas.y;
            float ax = 0.5f;
            float ay = 0.5f;
            alignFractions(static_cast<int>(label->alignment), &ax, &ay);
            text(t, rect, label->text(), pixels, label->bold, ax, ay, true, tinted(label->color, 1.0f, node.alpha));
        }
        if (textMesh) {
            const Vec2 pivot = rt ? Vec2(rect.x + rt->pivot.x * rect.width, rect.y + rt->pivot.y * rect.height) : rect.center();
            float ax = 0.5f;
            float ay = 0.5f;
            alignFractions(static_cast<int>(textMesh->anchor), &ax, &ay);
            const float pixels = textMesh->size * node.canvasFactor * node.scaleBelowCanvas.y;
            // The box is a point at the pivot with wrapping off, so the anchor fractions alone
            // place the text around that point.
            text(t, {pivot.x, pivot.y, 0.0f, 0.0f}, textMesh->text, pixels, textMesh->bold, ax, ay, false,
                 tinted(textMesh->color, 1.0f, node.alpha));
        }
    }
    // Children are queued after their parent's shapes and therefore cover them.
    for (size_t i = 0; i < o.childCount(); ++i) visit(*o.child(i), node);
}

void UiPass::flush() {
    if (m_vertices.empty()) return;
    glActiveTexture(GL_TEXTURE0 + kUnitFont);
    glBindTexture(GL_TEXTURE_2D, m_font ? m_font->texture() : 0);
    // Sampler 0 leaves the atlas texture's own filter settings in force.
    glBindSampler(kUnitFont, 0);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    const size_t bytes = m_vertices.size() * sizeof(Vertex);
    // The buffer at least doubles when it is too small, so a slowly growing UI does not get new
    // storage each frame.
    if (bytes > m_capacity) {
        m_capacity = std::max(bytes, m_capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_capacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), m_vertices.data());
    m_program.use();
    glBindVertexArray(m_vao);
    // This unit stays active through the loop, so the glBindTexture calls there reach the sprite
    // unit and leave the font's binding alone.
    glActiveTexture(GL_TEXTURE0 + kUnitAlbedo);
    glBindSampler(kUnitAlbedo, m_textures ? m_textures->uiSampler() : 0);
    for (const Batch& b : m_batches) {
        if (b.count == 0) continue;
        glBindTexture(GL_TEXTURE_2D, b.texture ? b.texture : (m_textures ? m_textures->white() : 0));
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
        if (m_stats) ++m_stats->drawCalls;
    }
    glBindVertexArray(0);
    // Emptying both lists lets layout go on after a flush in mid-frame: nothing is drawn twice,
    // and the next batch starts at vertex 0 again.
    m_vertices.clear();
    m_batches.clear();
}

void UiPass::prepare(const std::vector<engine::Canvas*>& canvases, FontAtlas& font, TextureCache& textures,
                     int windowWidth, int windowHeight, int screenWidth, int screenHeight) {
    // Done before the early return, so that a frame without canvases does not keep the previous
    // one's shapes.
    m_vertices.clear();
    m_batches.clear();
    if (canvases.empty()) return;
    m_font = &font;
    m_textures = &textures;
    // A window 1920 wide over a screen of 1280 gives 1.5. The factors go into the root transform,
    // so layout stays in screen units and turns are made before any uneven stretch.
    const float sx = screenWidth > 0 ? static_cast<float>(windowWidth) / static_cast<float>(screenWidth) : 1.0f;
    const float sy = screenHeight > 0 ? static_cast<float>(windowHeight) / static_cast<float>(screenHeight) : 1.0f;
    m_unitsPerPixel = sy > 0.0f ? 1.0f / sy : 1.0f;
    for (engine::Canvas* canvas : canvases) {
        Node root;
        root.canvasRect = canvas->screenRect();
        root.rect = root.canvasRect;
        root.transform.a = sx;
        root.transform.d = sy;
        // Groups above the canvas count too.
        const engine::SceneObject* up = canvas->object().parent();
        root.alpha = up ? engine::UiGroup::effectiveAlpha(*up) : 1.0f;
        visit(canvas->object(), root);
    }
}

void UiPass::sign(FrameSignature& s) const {
    s.add(m_vertices.size());
    // The raw bytes can be used because Vertex is six four-byte fields with no padding between
    // them.
    if (!m_vertices.empty()) s.bytes(m_vertices.data(), m_vertices.size() * sizeof(Vertex));
    // The batches count as well, since the same vertices with another texture make another
    // picture.
    for (const Batch& b : m_batches) {
        s.add(b.texture);
        s.add(b.first);
        s.add(b.count);
    }
}

void UiPass::begin(int windowWidth, int windowHeight, RenderStats& stats) {
    m_stats = &stats;
    glViewport(0, 0, windowWidth, windowHeight);
    // Shapes cover each other purely in the order they were queued, so depth is neither tested nor
    // written.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    // Mirrored rectangles reverse the winding of their triangles and would vanish with culling on.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target's coverage stays right: 0.5 over an opaque 1
    // gives 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    m_program.use();
    // glUniform writes to the program in use, so this has to follow use().
    glUniform2f(m_program.location(U::Screen), static_cast<float>(windowWidth), static_cast<float>(windowHeight));
}

void UiPass::end() {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    m_font = nullptr;
    m_stats = nullptr;
}

void UiPass::draw(int windowWidth, int windowHeight, RenderStats& stats) {
    // With nothing queued, no GL state is touched.
    if (m_vertices.empty()) {
        m_font = nullptr;
        return;
    }
    begin(windowWidth, windowHeight, stats);
    flush();
    end();
}

void UiPass::drawLayingOut(const std::vector<engine::Canvas*>& canvases, FontAtlas& font, TextureCache& textures,
                           int windowWidth, int windowHeight, int screenWidth, int screenHeight, RenderStats& stats) {
    if (canvases.empty()) return;
    begin(windowWidth, windowHeight, stats);
    // Queued glyphs point at places in the atlas, so they must be drawn before it is emptied and
    // refilled. This is also why begin comes before prepare here.
    font.setBeforeReset([this] { flush(); });
    prepare(canvases, font, textures, windowWidth, windowHeight, screenWidth, screenHeight);
    // The callback holds this pass's address, so it is taken back as soon as the layout is done.
    font.setBeforeReset({});
    flush();
    end();
}

}  // namespace backend::gl
