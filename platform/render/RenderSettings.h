// The look of the world as a whole: ambient light, fog, sky colours, and the
// shader globals the game sets by name ("_Snow_Amount", "_Season",
// "_SnowTex"). Process-wide; the active scene's content sets them when it loads.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/math/Types.h"
#include "platform/render/Texture.h"

namespace engine {

class RenderSettings {
public:
    static inline Color ambient = Color::rgba8(90, 100, 115);
    static inline bool fog = true;
    static inline Color fogColor = Color::rgba8(175, 195, 215);
    static inline float fogDensity = 0.0025f;  // exponential fog, per metre
    static inline Color skyTop = Color::rgba8(70, 130, 200);
    static inline Color skyHorizon = Color::rgba8(185, 210, 230);

    static void setGlobalFloat(std::string_view name, float value);
    static float getGlobalFloat(std::string_view name, float fallback = 0.0f);
    static void setGlobalTexture(std::string_view name, TextureRef texture);
    static TextureRef getGlobalTexture(std::string_view name);
    static void reset();

private:
    static std::map<std::string, float, std::less<>>& floats();
    static std::map<std::string, TextureRef, std::less<>>& textures();
};

}  // namespace engine
