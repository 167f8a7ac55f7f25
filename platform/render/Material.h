// How a surface looks: a shading model, a colour (alpha below 1 for glass),
// how metallic and smooth it is, an optional texture, and named float
// parameters for the special shaders (water, snow).
//
// Renderers hold their own copy of a material (MeshRenderer::material()), so
// painting one car's body does not paint every car.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/math/Types.h"
#include "platform/render/Texture.h"

namespace engine {

struct Material {
    enum class Shading { Lit, Unlit, Water, Terrain, Sky };

    std::string name;
    Shading shading = Shading::Lit;
    Color color{1, 1, 1, 1};
    float metallic = 0.0f;    // [0, 1]
    float smoothness = 0.3f;  // [0, 1]
    TextureRef texture;       // may be empty
    bool transparent = false;  // drawn after opaque surfaces, blended by alpha
    bool doubleSided = false;
    std::map<std::string, float, std::less<>> floats;

    float getFloat(std::string_view key, float fallback = 0.0f) const {
        auto it = floats.find(key);
        return it == floats.end() ? fallback : it->second;
    }
    void setFloat(std::string_view key, float value) { floats[std::string(key)] = value; }
};

using MaterialRef = std::shared_ptr<Material>;

inline MaterialRef makeMaterial(std::string name, Color color, Material::Shading shading = Material::Shading::Lit) {
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    m->color = color;
    m->shading = shading;
    m->transparent = color.a < 1.0f;
    return m;
}

}  // namespace engine
