// A world's snow and season for the renderer: sets the shader globals
// "_Snow_Amount" (snowValue × snowGrassValue, kept within 0…snowGrassValueMax),
// "_Season" and the texture "_SnowTex" when it starts, and again whenever a
// value changes; then also gives the listed materials their own
// "_Snow_Amount" (snowValue) and "_Season", and shows the snowfall particle
// objects while snowValue is above particleTurnOn. Missing materials and
// particle systems are skipped.
#pragma once

#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {
class ParticleEmitter;
}

namespace game {

class SnowManager : public engine::Component {
public:
    // Scene settings.
    float snowValue = 0.0f;
    float seasonValue = 0.0f;
    float snowGrassValue = 0.0f;
    float snowGrassValueMax = 1.0f;
    float particleTurnOn = 0.0001f;
    engine::TextureRef snowGrassTex;
    std::vector<engine::MaterialRef> materials;
    std::vector<engine::Ref<engine::ParticleEmitter>> particles;

    // The values last applied.
    float snowValueOld = 0.0f;
    float seasonValueOld = 0.0f;
    float snowGrassValueOld = 0.0f;
    float snowGrassValueOldMax = 0.0f;
    engine::TextureRef snowGrassTexOld;

    float snowAmount() const;

    void start() override;
    void update() override;
    void onDestroy() override;

private:
    static inline const SnowManager* s_inPlace = nullptr;  // whose globals are in place
};

}  // namespace game
