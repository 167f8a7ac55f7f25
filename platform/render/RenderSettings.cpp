/*
 * Holds the named shader globals in two process-wide maps and restores the whole look to its
 * defaults. Setting a name again overwrites it; reading an unknown name adds nothing and gives the
 * fallback or a null texture.
 */
#include "platform/render/RenderSettings.h"

namespace engine {

std::map<std::string, float, std::less<>>& RenderSettings::floats() {
    // Built on the first call, so globals set during static initialisation find a ready map.
    static std::map<std::string, float, std::less<>> f;
    return f;
}

std::map<std::string, TextureRef, std::less<>>& RenderSettings::textures() {
    static std::map<std::string, TextureRef, std::less<>> t;
    return t;
}

void RenderSettings::setGlobalFloat(std::string_view name, float value) { floats()[std::string(name)] = value; }

float RenderSettings::getGlobalFloat(std::string_view name, float fallback) {
    auto it = floats().find(name);
    return it == floats().end() ? fallback : it->second;
}

void RenderSettings::setGlobalTexture(std::string_view name, TextureRef texture) {
    textures()[std::string(name)] = std::move(texture);
}

TextureRef RenderSettings::getGlobalTexture(std::string_view name) {
    auto it = textures().find(name);
    return it == textures().end() ? nullptr : it->second;
}

void RenderSettings::reset() {
    floats().clear();
    textures().clear();
    // These values repeat the header's initialisers and must change with them, or a reset look
    // would differ from a fresh one.
    ambient = Color::rgba8(90, 100, 115);
    fog = true;
    fogColor = Color::rgba8(175, 195, 215);
    fogDensity = 0.0025f;
    skyTop = Color::rgba8(70, 130, 200);
    skyHorizon = Color::rgba8(185, 210, 230);
}

}  // namespace engine
