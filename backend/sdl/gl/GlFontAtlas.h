// The font: DejaVu Sans (regular and bold) rasterised with FreeType into one
// single-channel atlas texture, glyph by glyph as texts ask for them.
//
// Two kinds of glyphs share the atlas: coverage bitmaps at the exact pixel
// size a UI text is drawn at (sizes are rounded to a few steps so an
// animated size does not fill the atlas), and signed distance fields at one
// size for 3D texts, which are drawn at any size and distance. The atlas
// starts small (512 x 512) and, when full, starts again empty at twice the
// side, up to 2048 x 2048, and at that size from then on; the beforeReset
// hook runs first so that queued draws still see the old glyphs. Glyphs go
// straight into the texture: no copy of the pixels is kept.
//
// Also lays out text: UTF-8 decoding, kerning, line breaks at "\n", and
// wrapping at spaces when a line is wider than the box.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "backend/sdl/gl/GlCommon.h"

namespace backend::gl {

struct Glyph {
    // Quad relative to the pen on the baseline, in baked pixels (y down).
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float advance = 0;  // baked pixels
    std::uint32_t index = 0;  // the font's glyph index (for kerning)
    bool visible = false;     // false for spaces and glyphs that failed
};

// One glyph placed by the layout, in the caller's units relative to the box's top-left (y down).
struct PlacedGlyph {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

struct TextStyle {
    bool bold = false;
    bool distanceField = false;  // 3D text
    float size = 16.0f;          // the em in the caller's units (pixels for UI)
    float unitsPerPixel = 1.0f;  // caller units per baked pixel at size 1 (UI: 1)
};

class FontAtlas {
public:
    static constexpr int kDistanceFieldSize = 48;  // (px) the em the distance-field glyphs are baked at

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Finds and opens the fonts; false (with the reason) when there is no usable
    // font, after which texts are simply not drawn.
    bool init(std::string* outError);
    bool ready() const { return m_ready; }
    const std::string& regularPath() const { return m_paths[0]; }

    // Called before the atlas is emptied (flush what is queued).
    void setBeforeReset(std::function<void()> hook) { m_beforeReset = std::move(hook); }

    // Lays the text out in a box of the given width and height (caller units),
    // aligned by column (0 left, 0.5 centre, 1 right) and row (0 top, 0.5
    // middle, 1 bottom). Glyphs are appended to out. Wraps at spaces when
    // wrapWidth > 0 and a line is wider. Returns false when the font is missing.
    bool layout(std::string_view utf8, const TextStyle& style, float boxWidth, float boxHeight, float alignX,
                float alignY, float wrapWidth, std::vector<PlacedGlyph>& out);

    GLuint texture() const { return m_texture; }
    int resets() const { return m_resets; }
    // (texels) the side of the atlas now.
    int size() const { return m_size; }
    // Changes whenever the texture's pixels change (a glyph added, the atlas emptied).
    std::uint64_t version() const { return m_version; }

    // The baked size used for a UI text of this pixel size.
    static int bakeSize(float pixels);

private:
    struct Face;
    struct LineInfo {
        size_t begin = 0;  // index in m_codepoints
        size_t end = 0;
        float width = 0;
    };
    const Glyph& glyph(int face, int bakedSize, bool sdf, char32_t cp);
    bool selectSize(int face, int bakedSize);
    float kerning(int face, int bakedSize, std::uint32_t left, std::uint32_t right);
    bool place(int w, int h, int* outX, int* outY);
    void reset(int newSize);
    void clearTexture(int size);

    std::vector<Face*> m_faces;  // 0 regular, 1 bold (may be the regular one again)
    std::string m_paths[2];
    void* m_library = nullptr;   // FT_Library
    bool m_ready = false;

    std::unordered_map<std::uint64_t, Glyph> m_glyphs;
    int m_size = 0;                      // side of the square atlas (row 0 at v = 0)
    int m_shelfX = 1, m_shelfY = 1, m_shelfHeight = 0;
    GLuint m_texture = 0;
    int m_resets = 0;
    std::uint64_t m_version = 0;
    std::function<void()> m_beforeReset;

    // Reused by layout.
    std::vector<char32_t> m_codepoints;
    std::vector<LineInfo> m_lines;
};

// Decodes UTF-8; bad bytes become U+FFFD.
void decodeUtf8(std::string_view text, std::vector<char32_t>& out);

}  // namespace backend::gl
