/*
 * Turns text into textured quads: layout() decodes the string, breaks it into lines and places
 * glyphs, while glyph() bakes each one on first use and remembers where it lies. Both passes of
 * layout() go through that cache, so measuring a text is also what fills the texture. When no room
 * is left, reset() empties cache and texture together and counts up m_resets, by which layout()
 * knows that the coordinates it has gathered are stale and starts over. init() must succeed first,
 * and the GL calls need the context current on the calling thread, in the destructor too.
 */
#include "backend/sdl/gl/GlFontAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace backend::gl {

namespace {

constexpr int kInitialAtlasSize = 512;
constexpr int kLargestAtlasSize = 2048;

// Returns what fc-match prints, or an empty string when it cannot be run. The pattern goes between
// single quotes in a shell command, so it must contain none; the format has no newline, so the
// output is the bare path.
std::string fontFromFontconfig(const char* pattern) {
    // fc-match is part of fontconfig, which every desktop with fonts has.
    const std::string command = std::string("fc-match -f '%{file}' '") + pattern + "' 2>/dev/null";
    std::FILE* p = popen(command.c_str(), "r");
    if (!p) return {};
    std::string out;
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
    pclose(p);
    return out;
}

std::string findFont(const char* fixedPath, const char* pattern, const char* wantedFile) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(fixedPath, ec)) return fixedPath;
    const std::string found = fontFromFontconfig(pattern);
    // Fontconfig answers its best substitute for anything; only take the font we asked for.
    if (!found.empty() && found.find(wantedFile) != std::string::npos && std::filesystem::is_regular_file(found, ec)) {
        return found;
    }
    return {};
}

// Packs the four values into separate bits: face in bit 63, sdf in bit 62, size in bits 32 to 45,
// the code point below. Face 1, size 16, no sdf and "A" give 0x8000001000000041. The face must be
// 0 or 1, and sizes must stay under 16384, which bakeSize() ensures by stopping at 4000.
std::uint64_t glyphKey(int face, int size, bool sdf, char32_t cp) {
    return (static_cast<std::uint64_t>(face) << 63) | (static_cast<std::uint64_t>(sdf) << 62) |
           (static_cast<std::uint64_t>(size & 0x3FFF) << 32) | static_cast<std::uint64_t>(cp);
}

}  // namespace

struct FontAtlas::Face {
    FT_Face face = nullptr;
    int currentSize = 0;
    bool hasKerning = false;
};

// Reads the sequence length from the lead byte, then shifts in six bits per following byte. E2 82
// AC starts with 2, becomes 0x82, then 0x20AC.
void decodeUtf8(std::string_view text, std::vector<char32_t>& out) {
    out.clear();
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + static_cast<size_t>(k) >= n || (s[i + static_cast<size_t>(k)] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (s[i + static_cast<size_t>(k)] & 0x3F);
        }
        // Only the lead byte is skipped, so the byte that broke the sequence is read again as a
        // possible start. In C3 41 the "A" survives after one U+FFFD.
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Overlong forms, surrogates and values past Unicode are not characters.
        const bool overlong = (extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
        if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = 0xFFFD;
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
}

FontAtlas::FontAtlas() = default;

FontAtlas::~FontAtlas() {
    for (size_t i = 0; i < m_faces.size(); ++i) {
        // Both entries are the same object when there is no bold face; it must be freed once.
        if (i == 1 && m_faces[1] == m_faces[0]) continue;
        if (m_faces[i]->face) FT_Done_Face(m_faces[i]->face);
        delete m_faces[i];
    }
    if (m_library) FT_Done_FreeType(static_cast<FT_Library>(m_library));
    if (m_texture) glDeleteTextures(1, &m_texture);
}

bool FontAtlas::init(std::string* outError) {
    m_paths[0] = findFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "DejaVu Sans", "DejaVuSans.ttf");
    m_paths[1] = findFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "DejaVu Sans:bold", "DejaVuSans-Bold.ttf");
    if (m_paths[0].empty()) {
        if (outError) *outError = "the font DejaVu Sans is not installed (Debian package fonts-dejavu-core); texts are not drawn";
        return false;
    }
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        if (outError) *outError = "FreeType did not start; texts are not drawn";
        return false;
    }
    m_library = library;
    // The regular face comes first and a failure there ends init(), so m_faces[0] is the regular
    // one; a missing bold face is only skipped.
    for (int i = 0; i < 2; ++i) {
        if (m_paths[i].empty()) continue;
        FT_Face f = nullptr;
        if (FT_New_Face(library, m_paths[i].c_str(), 0, &f) != 0) {
            if (i == 0) {
                if (outError) *outError = "the font " + m_paths[0] + " could not be read; texts are not drawn";
                return false;
            }
            continue;
        }
        auto* face = new Face;
        face->face = f;
        face->hasKerning = FT_HAS_KERNING(f);
        m_faces.push_back(face);
    }
    if (m_faces.size() == 1) m_faces.push_back(m_faces[0]);  // no bold face: regular for both

    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    clearTexture(kInitialAtlasSize);
    m_ready = true;
    return true;
}

void FontAtlas::clearTexture(int size) {
    m_size = size;
    glActiveTexture(GL_TEXTURE0 + kUnitFont);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // With no data given the new storage has undefined contents, hence the zeros below. At 512
    // texels that is eight bands of 64 rows.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, m_size, m_size, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    // Zeros, a band of rows at a time: the gaps between glyphs must read as empty.
    constexpr int kRows = 64;
    const std::vector<std::uint8_t> zeros(static_cast<size_t>(m_size) * kRows, 0);
    for (int y = 0; y < m_size; y += kRows) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, m_size, std::min(kRows, m_size - y), GL_RED, GL_UNSIGNED_BYTE, zeros.data());
    }
}

int FontAtlas::bakeSize(float pixels) {
    if (!(pixels > 0.0f)) return 1;
    // Whole pixels up to 40, then steps of about 6 %.
    if (pixels <= 40.0f) return std::max(1, static_cast<int>(std::lround(pixels)));
    // The nearest whole number of 6 % steps above 40. For 100: log(2.5) / log(1.06) is 15.7, so 16
    // steps, 40 * 1.06^16 = 101.6, baked at 102; layout() scales the quads by 100 / 102 to make up
    // for it.
    const float steps = std::round(std::log(pixels / 40.0f) / std::log(1.06f));
    return std::min(4000, static_cast<int>(std::lround(40.0f * std::pow(1.06f, steps))));
}

// A FreeType face has one size at a time, and glyph loading, kerning and metrics all depend on it,
// so they are preceded by this call. Asking for the current size again costs nothing.
bool FontAtlas::selectSize(int face, int bakedSize) {
    Face& f = *m_faces[static_cast<size_t>(face)];
    if (f.currentSize == bakedSize) return true;
    if (FT_Set_Pixel_Sizes(f.face, 0, static_cast<FT_UInt>(bakedSize)) != 0) return false;
    f.currentSize = bakedSize;
    return true;
}

// Packs in shelves: left to right, then a new row below the tallest glyph of the last. One texel
// is left free around each glyph so that linear filtering does not pick up a neighbour. With
// m_size 512 and m_shelfX 500, a glyph 20 wide needs 521 and opens a new shelf. Returns false when
// there is no room, on which glyph() empties the atlas.
bool FontAtlas::place(int w, int h, int* outX, int* outY) {
    if (w + 2 > m_size || h + 2 > m_size) return false;
    if (m_shelfX + w + 1 > m_size) {
        m_shelfY += m_shelfHeight + 1;
        m_shelfX = 1;
        m_shelfHeight = 0;
    }
    if (m_shelfY + h + 1 > m_size) return false;
    *outX = m_shelfX;
    *outY = m_shelfY;
    m_shelfX += w + 1;
    m_shelfHeight = std::max(m_shelfHeight, h);
    return true;
}

// Cached glyphs hold texture coordinates, so they go together with the pixels, and the hook must
// run while both are still there. References returned by glyph() dangle after this.
void FontAtlas::reset(int newSize) {
    if (m_beforeReset) m_beforeReset();
    ++m_resets;
    ++m_version;
    m_glyphs.clear();
    clearTexture(newSize);
    m_shelfX = m_shelfY = 1;
    m_shelfHeight = 0;
}

// Looks the glyph up, or bakes it and stores it. Failures are stored as invisible glyphs too, so
// they are not tried again with each text. The reference stays good while others are added, since
// unordered_map does not move its elements, but not past a reset().
const Glyph& FontAtlas::glyph(int face, int bakedSize, bool sdf, char32_t cp) {
    const std::uint64_t key = glyphKey(face, bakedSize, sdf, cp);
    if (auto it = m_glyphs.find(key); it != m_glyphs.end()) return it->second;

    Glyph g;
    Face& f = *m_faces[static_cast<size_t>(face)];
    if (selectSize(face, bakedSize)) {
        g.index = FT_Get_Char_Index(f.face, cp);
        const FT_Int32 flags = sdf ? FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING : FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT;
        if (FT_Load_Glyph(f.face, g.index, flags) == 0) {
            FT_GlyphSlot slot = f.face->glyph;
            // FreeType counts linearHoriAdvance in 1/65536 pixel and advance.x in 1/64: an
            // advance.x of 640 is 10 pixels. The distance field takes the unhinted width because
            // it is drawn at other sizes.
            g.advance = sdf ? static_cast<float>(slot->linearHoriAdvance) / 65536.0f
                            : static_cast<float>(slot->advance.x) / 64.0f;
            const bool rendered = slot->format == FT_GLYPH_FORMAT_BITMAP ||
                                  FT_Render_Glyph(slot, sdf ? FT_RENDER_MODE_SDF : FT_RENDER_MODE_LIGHT) == 0;
            const FT_Bitmap& bm = slot->bitmap;
            // A space has an empty bitmap; it skips the upload but keeps its advance and index.
            if (rendered && bm.width > 0 && bm.rows > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
                const int w = static_cast<int>(bm.width);
                const int h = static_cast<int>(bm.rows);
                int x = 0;
                int y = 0;
                if (!place(w, h, &x, &y)) {
                    // Full: grow (twice the side, up to the largest), else start again.
                    // Glyphs handed out before are gone.
                    reset(std::min(m_size * 2, kLargestAtlasSize));
                    if (!place(w, h, &x, &y)) return m_glyphs[key] = Glyph{};
                }
                // Straight into the texture: the atlas keeps no copy of its pixels.
                glActiveTexture(GL_TEXTURE0 + kUnitFont);
                glBindTexture(GL_TEXTURE_2D, m_texture);
                glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
                if (bm.pitch == w) {
                    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RED, GL_UNSIGNED_BYTE, bm.buffer);
                } else {
                    for (int row = 0; row < h; ++row) {
                        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y + row, w, 1, GL_RED, GL_UNSIGNED_BYTE,
                                        bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch);
                    }
                }
                ++m_version;
                // Taken only now, because reset() above may have changed m_size.
                const float inv = 1.0f / static_cast<float>(m_size);
                g.x0 = static_cast<float>(slot->bitmap_left);
                // bitmap_top counts upward from the baseline and the quad's y downward. A top of
                // 12 with 15 rows gives y0 = -12 and y1 = 3, three pixels below the baseline.
                g.y0 = -static_cast<float>(slot->bitmap_top);
                g.x1 = g.x0 + static_cast<float>(w);
                g.y1 = g.y0 + static_cast<float>(h);
                g.u0 = static_cast<float>(x) * inv;
                g.v0 = static_cast<float>(y) * inv;
                g.u1 = static_cast<float>(x + w) * inv;
                g.v1 = static_cast<float>(y + h) * inv;
                g.visible = true;
            }
        }
    }
    return m_glyphs[key] = g;
}

float FontAtlas::kerning(int face, int bakedSize, std::uint32_t left, std::uint32_t right) {
    Face& f = *m_faces[static_cast<size_t>(face)];
    // Index 0 means the start of a line or a character the font lacks; neither is kerned.
    if (!f.hasKerning || !left || !right || !selectSize(face, bakedSize)) return 0.0f;
    FT_Vector k{0, 0};
    if (FT_Get_Kerning(f.face, left, right, FT_KERNING_DEFAULT, &k) != 0) return 0.0f;
    return static_cast<float>(k.x) / 64.0f;
}

bool FontAtlas::layout(std::string_view utf8, const TextStyle& style, float boxWidth, float boxHeight, float alignX,
                       float alignY, float wrapWidth, std::vector<PlacedGlyph>& out) {
    if (!m_ready || utf8.empty() || !(style.size > 0.0f)) return m_ready;
    const int face = style.bold ? 1 : 0;
    const int baked = style.distanceField ? kDistanceFieldSize : bakeSize(style.size / style.unitsPerPixel);
    const float scale = style.size / static_cast<float>(baked);  // caller units per baked pixel
    decodeUtf8(utf8, m_codepoints);
    const size_t firstOut = out.size();

    // A reset in the middle leaves the quads gathered so far pointing at emptied texels, so the
    // text is then laid out a second time.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int resetsBefore = m_resets;
        out.resize(firstOut);
        if (!selectSize(face, baked)) return true;
        const FT_Size_Metrics& sm = m_faces[static_cast<size_t>(face)]->face->size->metrics;
        const float ascender = static_cast<float>(sm.ascender) / 64.0f * scale;
        const float descender = static_cast<float>(sm.descender) / 64.0f * scale;
        const float lineHeight = static_cast<float>(sm.height) / 64.0f * scale;

        // Lines: split at "\n", then wrapped at the last space that keeps the line inside wrapWidth.
        m_lines.clear();
        LineInfo line;
        size_t lastSpace = SIZE_MAX;
        float widthAtSpace = 0.0f;
        std::uint32_t previous = 0;
        for (size_t i = 0; i < m_codepoints.size(); ++i) {
            const char32_t cp = m_codepoints[i];
            if (cp == U'\n') {
                line.end = i;
                m_lines.push_back(line);
                line = LineInfo{i + 1, i + 1, 0.0f};
                lastSpace = SIZE_MAX;
                previous = 0;
                continue;
            }
            if (cp == U'\r') continue;
            const Glyph& g = glyph(face, baked, style.distanceField, cp);
            const float advance = (g.advance + kerning(face, baked, previous, g.index)) * scale;
            previous = g.index;
            // Breaks at the last space, if the line has one; a single long word runs over. A space
            // itself never forces a break. With advances of 10 and wrapWidth 35, "ab cd" breaks at
            // "c" (40 > 35): the first line is "ab", width 20, and "c" is measured again as the
            // new line's start, with no kerning across the break.
            if (wrapWidth > 0.0f && line.width + advance > wrapWidth && lastSpace != SIZE_MAX && cp != U' ') {
                LineInfo wrapped{line.begin, lastSpace, widthAtSpace};
                m_lines.push_back(wrapped);
                // The new line starts after the space; measure what was already passed.
                line = LineInfo{lastSpace + 1, lastSpace + 1, 0.0f};
                lastSpace = SIZE_MAX;
                previous = 0;
                for (size_t k = line.begin; k <= i; ++k) {
                    const Glyph& gk = glyph(face, baked, style.distanceField, m_codepoints[k]);
                    line.width += (gk.advance + kerning(face, baked, previous, gk.index)) * scale;
                    previous = gk.index;
                }
                continue;
            }
            if (cp == U' ') {
                lastSpace = i;
                widthAtSpace = line.width;
            }
            line.width += advance;
        }
        line.end = m_codepoints.size();
        m_lines.push_back(line);

        // Two lines of height 19 with ascender 15 and descender -4 take 19 + 19 = 38; in a box of
        // 100 at alignY 0.5 the first baseline lies at 31 + 15 = 46.
        const float blockHeight = static_cast<float>(m_lines.size() - 1) * lineHeight + (ascender - descender);
        float baseline = (boxHeight - blockHeight) * alignY + ascender;
        // Bitmaps drawn at their baked size keep texels on pixels only if the pen and baseline
        // start on whole numbers; otherwise filtering blurs them. Scaled text and distance fields
        // are left where they fall.
        const bool snap = !style.distanceField && std::abs(scale - 1.0f) < 1e-4f;
        for (const LineInfo& l : m_lines) {
            float pen = (boxWidth - l.width) * alignX;
            float y = baseline;
            if (snap) {
                pen = std::round(pen);
                y = std::round(y);
            }
            previous = 0;
            for (size_t i = l.begin; i < l.end; ++i) {
                const char32_t cp = m_codepoints[i];
                if (cp == U'\r' || cp == U'\n') continue;
                const Glyph& g = glyph(face, baked, style.distanceField, cp);
                pen += kerning(face, baked, previous, g.index) * scale;
                previous = g.index;
                if (g.visible) {
                    out.push_back({pen + g.x0 * scale, y + g.y0 * scale, pen + g.x1 * scale, y + g.y1 * scale, g.u0, g.v0,
                                   g.u1, g.v1});
                }
                pen += g.advance * scale;
            }
            baseline += lineHeight;
        }
        if (m_resets == resetsBefore) break;  // else the atlas was emptied on the way: once more
    }
    return true;
}

}  // namespace backend::gl
