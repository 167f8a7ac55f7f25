// Small pieces shared by the renderer's files: the GL header, colour
// packing, and the numbers every pass agrees on. Only backend/sdl/gl/
// includes this (the rest of the game never sees OpenGL).
#pragma once

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>

#include "platform/math/Types.h"

namespace backend::gl {

// A colour as four normalised bytes (vertex colours and UI colours).
inline std::uint32_t packColor(const engine::Color& c) {
    auto b = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

// Texture units, fixed for the whole renderer.
enum TextureUnit : int {
    kUnitAlbedo = 0,   // the material's texture, a sprite, a raw image
    kUnitShadow = 1,   // the sun's shadow map
    kUnitDetail = 2,   // the generated terrain detail texture
    kUnitSnow = 3,     // "_SnowTex", or a plain white texture
    kUnitFont = 4,     // the font atlas
    kUnitDetailCoarse = 5,  // the terrain detail texture again, at a broader scale
    kUnitCount = 6,
};

}  // namespace backend::gl
