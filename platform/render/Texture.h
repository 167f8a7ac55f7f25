// Textures and sprites: pixels that the game can read (the colour wheel) and
// the renderer can draw. Pixels are RGBA8, rows from the bottom row up, so
// pixel (0, 0) is the lower-left corner.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Types.h"

namespace engine {

struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4
    std::uint32_t version = 0;       // bumped when the pixels change

    Texture() = default;
    Texture(std::string n, int w, int h) : name(std::move(n)), width(w), height(h), rgba(size_t(w) * size_t(h) * 4, 255) {}

    Color getPixel(int x, int y) const;
    void setPixel(int x, int y, const Color& c);
};

struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;  // may be empty: a flat sprite of the image colour
};

using SpriteRef = std::shared_ptr<const Sprite>;
using TextureRef = std::shared_ptr<Texture>;

inline SpriteRef makeSprite(std::string name, std::shared_ptr<Texture> texture = nullptr) {
    return std::make_shared<Sprite>(Sprite{std::move(name), std::move(texture)});
}

}  // namespace engine
