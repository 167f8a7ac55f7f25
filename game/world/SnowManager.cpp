/*
 * Publishes one world's snow and season through shader globals that all instances share. start
 * sets them, update compares the settings with their Old copies and pushes differences, and
 * onDestroy clears them only while s_inPlace still names this instance.
 */
#include "game/world/SnowManager.h"

#include <algorithm>

#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/SceneObject.h"

namespace game {

using engine::RenderSettings;

float SnowManager::snowAmount() const {
    // An upper bound below 0 leaves 0 rather than an empty range.
    return std::max(0.0f, std::min(snowValue * snowGrassValue, snowGrassValueMax));
}

// Leaves the Old copies alone: with the default maximum of 1 against an old 0, the first update
// still reaches the materials and particles, which start does not touch.
void SnowManager::start() {
    s_inPlace = this;
    RenderSettings::setGlobalFloat("_Snow_Amount", snowAmount());
    RenderSettings::setGlobalFloat("_Season", seasonValue);
    RenderSettings::setGlobalTexture("_SnowTex", snowGrassTex);
}

void SnowManager::update() {
    // Must come before seasonValueOld is refreshed below, or the difference would be gone.
    if (seasonValue != seasonValueOld) RenderSettings::setGlobalFloat("_Season", seasonValue);
    if (snowGrassTex != snowGrassTexOld) {
        snowGrassTexOld = snowGrassTex;
        RenderSettings::setGlobalTexture("_SnowTex", snowGrassTex);
    }
    // The texture is not part of this test, so changing it alone leaves the materials and
    // s_inPlace as they were.
    const bool changed = seasonValue != seasonValueOld || snowGrassValue != snowGrassValueOld ||
                         snowGrassValueMax != snowGrassValueOldMax || snowValue != snowValueOld;
    if (!changed) return;
    seasonValueOld = seasonValue;
    snowGrassValueOld = snowGrassValue;
    snowGrassValueOldMax = snowGrassValueMax;
    snowValueOld = snowValue;
    // Claims the globals again, so that destroying another instance does not reset them.
    s_inPlace = this;
    RenderSettings::setGlobalFloat("_Snow_Amount", snowAmount());
    for (const engine::MaterialRef& m : materials) {
        if (!m) continue;
        m->setFloat("_Snow_Amount", snowValue);
        m->setFloat("_Season", seasonValue);
    }
    const bool snowing = snowValue > particleTurnOn;
    for (const engine::Ref<engine::ParticleEmitter>& p : particles) {
        engine::ParticleEmitter* emitter = p.get();
        if (!emitter) continue;
        engine::SceneObject& o = emitter->object();
        if (o.activeSelf() != snowing) o.setActive(snowing);
    }
}

void SnowManager::onDestroy() {
    if (s_inPlace != this) return;  // another world's snow is in place now
    s_inPlace = nullptr;
    RenderSettings::setGlobalFloat("_Snow_Amount", 0.0f);
    RenderSettings::setGlobalFloat("_Season", 0.0f);
    RenderSettings::setGlobalTexture("_SnowTex", nullptr);
}

}  // namespace game
