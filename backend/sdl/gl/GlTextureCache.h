// Textures on the GPU: one GL texture per engine texture, uploaded (with
// mipmaps made here) the first time it is drawn and again when its version changes;
// entries whose texture is gone are dropped by sweep(). Also owns the two
// sampler objects every draw uses (the world's, repeating and anisotropic;
// the UI's, clamped) and the textures the renderer generates itself.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "backend/sdl/gl/GlCommon.h"
#include "platform/render/Texture.h"

namespace backend::gl {

// Levels of a full mipmap chain for a texture of this size (1 for 1 x 1).
int mipLevelCount(int width, int height);
// The next mipmap level of an image (rows of width * channels bytes): each
// texel the rounded mean of a 2 x 2 block (the last row or column repeated
// for odd sizes); the result is max(1, width / 2) x max(1, height / 2).
void halveImage(const std::uint8_t* src, int width, int height, int channels, std::vector<std::uint8_t>& out);

class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Makes the samplers and the generated textures; reads the anisotropy the driver offers.
    void init();
    // The GL texture for the engine texture (0 for an empty one).
    GLuint get(const std::shared_ptr<engine::Texture>& texture);
    void sweep();
    void clear();
    std::uint64_t uploadCount() const { return m_uploads; }

    // Anisotropic filtering of the world sampler: 1 = off; clamped to what the driver offers.
    void setAnisotropy(float level);
    float anisotropy() const { return m_anisotropy; }
    float maxAnisotropy() const { return m_maxAnisotropy; }

    GLuint worldSampler() const { return m_worldSampler; }
    // Repeating and trilinear, never anisotropic (broad detail that is never seen edge-on).
    GLuint plainSampler() const { return m_plainSampler; }
    GLuint uiSampler() const { return m_uiSampler; }
    GLuint white() const { return m_white; }
    // Grey value noise that tiles, for the terrain's detail.
    GLuint detail() const { return m_detail; }
    // A white disc with a soft edge on a clear square (slider handles).
    GLuint disc() const { return m_disc; }

private:
    struct Entry {
        std::weak_ptr<engine::Texture> owner;
        std::uint32_t version = 0;
        int width = 0;
        int height = 0;
        GLuint id = 0;
    };
    void upload(const engine::Texture& t, Entry& e);
    static constexpr size_t kKeptScratchBytes = 256 * 1024;

    std::unordered_map<const engine::Texture*, Entry> m_entries;
    GLuint m_worldSampler = 0;
    GLuint m_uiSampler = 0;
    GLuint m_plainSampler = 0;
    GLuint m_white = 0;
    GLuint m_detail = 0;
    GLuint m_disc = 0;
    float m_anisotropy = 1.0f;
    float m_maxAnisotropy = 1.0f;
    bool m_hasAnisotropy = false;
    std::uint64_t m_uploads = 0;
    std::vector<std::uint8_t> m_scratchA, m_scratchB;  // the smaller levels of an upload
};

}  // namespace backend::gl
