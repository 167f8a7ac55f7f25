/*
 * Turns the engine's images into GL textures with full mip chains and keeps them until their owner
 * is gone. A lookup through get checks the entry for the texture's address and uploads when the
 * owner, version or size no longer matches; sweep and clear delete entries. Three built-in
 * textures (white, tiling noise, a soft disc) and three samplers are made once by init and live
 * until the destructor. Filtering and wrapping are set on the samplers, not the textures, so a
 * texture is meant to be drawn with one of them bound.
 */
#include "backend/sdl/gl/GlTextureCache.h"

#include <cmath>
#include <vector>

#ifndef GL_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_TEXTURE_MAX_ANISOTROPY_EXT 0x84FE
#endif
#ifndef GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT 0x84FF
#endif

namespace backend::gl {

namespace {

// Smooth value noise on a grid that wraps, summed over a few octaves: [0, 1].
std::vector<std::uint8_t> tilingNoise(int size) {
    // A fixed seed gives the same pattern on every run. The xorshift steps below need it to be
    // nonzero, as zero would stay zero for ever.
    std::uint32_t seed = 0x9E3779B9u;
    auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        // 24 bits fit a float exactly, so the result spans 0 to 1 with both ends included.
        return static_cast<float>(seed & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
    };
    std::vector<float> sum(static_cast<size_t>(size) * static_cast<size_t>(size), 0.0f);
    float amplitude = 0.5f;
    float total = 0.0f;
    // Each octave doubles the grid while a cell is still at least 4 texels wide: size 256 uses 4,
    // 8, 16, 32 and 64 cells. The size must be at least 16, or no octave runs and total stays 0
    // for the division below.
    for (int cells = 4; cells <= size / 4; cells *= 2) {
        std::vector<float> lattice(static_cast<size_t>(cells) * static_cast<size_t>(cells));
        for (float& v : lattice) v = next();
        auto at = [&](int x, int y) {
            // Wrapping the index makes the right and top edges blend into column and row 0, which
            // is what lets the image tile without a seam.
            return lattice[static_cast<size_t>((y % cells + cells) % cells) * static_cast<size_t>(cells) +
                           static_cast<size_t>((x % cells + cells) % cells)];
        };
        const float step = static_cast<float>(cells) / static_cast<float>(size);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const float fx = static_cast<float>(x) * step;
                const float fy = static_cast<float>(y) * step;
                const int ix = static_cast<int>(fx);
                const int iy = static_cast<int>(fy);
                float tx = fx - static_cast<float>(ix);
                float ty = fy - static_cast<float>(iy);
                // Eases the blend so its slope is 0 at grid points and no creases show: 0.25
                // becomes 0.156, and 0.5 stays 0.5.
                tx = tx * tx * (3.0f - 2.0f * tx);
                ty = ty * ty * (3.0f - 2.0f * ty);
                const float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
                const float bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
                sum[static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)] +=
                    (top + (bottom - top) * ty) * amplitude;
            }
        }
        total += amplitude;
        amplitude *= 0.6f;
    }
    std::vector<std::uint8_t> out(sum.size());
    for (size_t i = 0; i < sum.size(); ++i) {
        // Dividing by the summed amplitudes brings the octaves back to [0, 1]; adding 0.5 rounds
        // to the nearest byte.
        out[i] = static_cast<std::uint8_t>(std::clamp(sum[i] / total, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
    return out;
}

}  // namespace

// Counts halvings of the longer side, rounding down as GL does: 256 gives 9 levels, 5 x 3 gives 3
// (5, 2, 1), and 1 x 1 gives 1.
int mipLevelCount(int width, int height) {
    int levels = 1;
    for (int side = std::max(width, height); side > 1; side /= 2) ++levels;
    return levels;
}

// The source must not lie inside out, because the resize may move or overwrite it. An odd side
// rounds down, so a width of 5 becomes 2 and its last column is not read.
void halveImage(const std::uint8_t* src, int width, int height, int channels, std::vector<std::uint8_t>& out) {
    const int w = std::max(1, width / 2);
    const int h = std::max(1, height / 2);
    out.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * static_cast<size_t>(channels));
    const auto at = [&](int x, int y, int c) {
        return static_cast<unsigned>(src[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
                                             static_cast<size_t>(channels) +
                                         static_cast<size_t>(c)]);
    };
    for (int y = 0; y < h; ++y) {
        const int y0 = std::min(2 * y, height - 1);
        // The clamp matters only when a side is already 1: both samples then come from the same
        // row or column, and a 4 x 1 image still averages correctly.
        const int y1 = std::min(2 * y + 1, height - 1);
        for (int x = 0; x < w; ++x) {
            const int x0 = std::min(2 * x, width - 1);
            const int x1 = std::min(2 * x + 1, width - 1);
            for (int c = 0; c < channels; ++c) {
                // Adding 2 before dividing by 4 rounds to nearest: 10, 11, 11, 11 sum to 43 and
                // give 11. Four times 255 still gives 255, so the byte cannot overflow.
                const unsigned sum = at(x0, y0, c) + at(x1, y0, c) + at(x0, y1, c) + at(x1, y1, c);
                out[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * static_cast<size_t>(channels) +
                    static_cast<size_t>(c)] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
        }
    }
}

namespace {

// Uploads level 0 and every smaller level, made here by averaging 2 x 2 texels.
// (A driver's glGenerateMipmap is a draw: a software rasteriser compiles
// shaders for it, which costs start-up time and memory that this loop does not.)
void uploadLevels(GLenum format, int width, int height, const std::uint8_t* pixels, bool replace,
                  std::vector<std::uint8_t>& scratchA, std::vector<std::uint8_t>& scratchB) {
    // Only two layouts are handled: GL_RED with one byte a texel, and anything else as four-byte
    // RGBA.
    const int channels = format == GL_RED ? 1 : 4;
    const GLenum internal = format == GL_RED ? GL_R8 : GL_RGBA8;
    // Rows are tightly packed. The default alignment of 4 would misread one-channel levels that
    // are 2 or 1 texels wide.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const int levels = mipLevelCount(width, height);
    const std::uint8_t* level = pixels;
    int w = width;
    int h = height;
    for (int i = 0; i < levels; ++i) {
        if (replace) {
            // Overwrites existing storage, so replace is valid only for a texture that already has
            // every level at these sizes.
            glTexSubImage2D(GL_TEXTURE_2D, i, 0, 0, w, h, format, GL_UNSIGNED_BYTE, level);
        } else {
            glTexImage2D(GL_TEXTURE_2D, i, static_cast<GLint>(internal), w, h, 0, format, GL_UNSIGNED_BYTE, level);
        }
        if (i + 1 == levels) break;
        // The buffers take turns so that a level is never written over the one it is made from:
        // the caller's pixels go to A, A to B, B to A.
        std::vector<std::uint8_t>& next = (i % 2 == 0) ? scratchA : scratchB;
        halveImage(level, w, h, channels, next);
        level = next.data();
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    // A texture remade at a smaller size keeps its old extra levels: going from 256 to 64 leaves
    // levels 7 and 8 behind. This limit keeps them out of sampling and of the completeness check.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
}

GLuint makeTexture(GLenum format, int w, int h, const std::uint8_t* pixels) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    std::vector<std::uint8_t> a, b;
    uploadLevels(format, w, h, pixels, false, a, b);
    glBindTexture(GL_TEXTURE_2D, 0);
    return id;
}

}  // namespace

TextureCache::~TextureCache() {
    clear();
    if (m_worldSampler) glDeleteSamplers(1, &m_worldSampler);
    if (m_uiSampler) glDeleteSamplers(1, &m_uiSampler);
    if (m_plainSampler) glDeleteSamplers(1, &m_plainSampler);
    if (m_white) glDeleteTextures(1, &m_white);
    if (m_detail) glDeleteTextures(1, &m_detail);
    if (m_disc) glDeleteTextures(1, &m_disc);
}

void TextureCache::init() {
    glGenSamplers(1, &m_worldSampler);
    glSamplerParameteri(m_worldSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(m_worldSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(m_worldSampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(m_worldSampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Set up like the world sampler, but setAnisotropy never touches this one.
    glGenSamplers(1, &m_plainSampler);
    glSamplerParameteri(m_plainSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(m_plainSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(m_plainSampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(m_plainSampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glGenSamplers(1, &m_uiSampler);
    glSamplerParameteri(m_uiSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(m_uiSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(m_uiSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(m_uiSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    m_hasAnisotropy = epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                      epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic");
    if (m_hasAnisotropy) {
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &m_maxAnisotropy);
        // Keeps the upper bound from falling below 1, which the clamp in setAnisotropy relies on.
        m_maxAnisotropy = std::max(m_maxAnisotropy, 1.0f);
    }

    const std::uint8_t white[4] = {255, 255, 255, 255};
    m_white = makeTexture(GL_RGBA, 1, 1, white);
    const std::vector<std::uint8_t> noise = tilingNoise(256);
    m_detail = makeTexture(GL_RED, 256, 256, noise.data());
    constexpr int kDisc = 64;
    // Colour stays white everywhere and only alpha forms the disc, so filtering at the rim cannot
    // bring in a dark fringe.
    std::vector<std::uint8_t> disc(static_cast<size_t>(kDisc) * kDisc * 4, 255);
    for (int y = 0; y < kDisc; ++y) {
        for (int x = 0; x < kDisc; ++x) {
            // Takes texel centres and maps them to about -0.984 to 0.984, which keeps the disc
            // symmetric.
            const float dx = (static_cast<float>(x) + 0.5f) / (kDisc * 0.5f) - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / (kDisc * 0.5f) - 1.0f;
            const float edge = (1.0f - std::sqrt(dx * dx + dy * dy)) * (kDisc * 0.5f);  // pixels inside the rim
            // Alpha ramps over one pixel across the rim: half a pixel inside is 255, on the rim
            // 127, half a pixel outside 0.
            disc[(static_cast<size_t>(y) * kDisc + static_cast<size_t>(x)) * 4 + 3] =
                static_cast<std::uint8_t>(std::clamp(edge + 0.5f, 0.0f, 1.0f) * 255.0f);
        }
    }
    m_disc = makeTexture(GL_RGBA, kDisc, kDisc, disc.data());
}

void TextureCache::setAnisotropy(float level) {
    level = std::clamp(level, 1.0f, m_maxAnisotropy);
    if (level == m_anisotropy) return;
    m_anisotropy = level;
    // Without the extension the parameter name is a GL error, so the level is only remembered.
    if (m_hasAnisotropy) glSamplerParameterf(m_worldSampler, GL_TEXTURE_MAX_ANISOTROPY_EXT, level);
}

// Drops only the cached engine textures; the built-in ones and the samplers remain, and a later
// get uploads again.
void TextureCache::clear() {
    for (auto& [key, e] : m_entries) {
        if (e.id) glDeleteTextures(1, &e.id);
    }
    m_entries.clear();
}

void TextureCache::sweep() {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        // The cache does not keep textures alive, so an expired owner means nobody can ask for
        // this entry any more. Ids from get may therefore become invalid after a sweep.
        if (it->second.owner.expired()) {
            if (it->second.id) glDeleteTextures(1, &it->second.id);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

GLuint TextureCache::get(const std::shared_ptr<engine::Texture>& texture) {
    // Returns 0 for a missing, empty or short image, so the upload never reads past the pixel
    // data. Widening before the multiplication avoids int overflow on large sizes.
    if (!texture || texture->width <= 0 || texture->height <= 0 ||
        texture->rgba.size() < static_cast<size_t>(texture->width) * static_cast<size_t>(texture->height) * 4) {
        return 0;
    }
    auto [it, inserted] = m_entries.try_emplace(texture.get());
    Entry& e = it->second;
    // The key is a bare address, which a new texture can reuse after the old one is freed. The
    // expired owner reveals that case even when version and size happen to match.
    if (inserted || e.owner.expired() || e.version != texture->version || e.width != texture->width ||
        e.height != texture->height) {
        e.owner = texture;
        upload(*texture, e);
    }
    return e.id;
}

void TextureCache::upload(const engine::Texture& t, Entry& e) {
    ++m_uploads;
    // Must be worked out before the entry's size is overwritten below. A changed size keeps the
    // same id and only gets new storage.
    const bool sameSize = e.id && e.width == t.width && e.height == t.height;
    e.version = t.version;
    e.width = t.width;
    e.height = t.height;
    if (!e.id) glGenTextures(1, &e.id);
    glBindTexture(GL_TEXTURE_2D, e.id);
    // Rows go up from the bottom in both the engine and GL: no flip.
    uploadLevels(GL_RGBA, t.width, t.height, t.rgba.data(), sameSize, m_scratchA, m_scratchB);
    // Big scratch images are not kept for the next upload.
    if (m_scratchA.capacity() > kKeptScratchBytes) std::vector<std::uint8_t>().swap(m_scratchA);
    // Swapping with an empty vector really frees the memory, whereas clear would keep the
    // capacity.
    if (m_scratchB.capacity() > kKeptScratchBytes) std::vector<std::uint8_t>().swap(m_scratchB);
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace backend::gl
