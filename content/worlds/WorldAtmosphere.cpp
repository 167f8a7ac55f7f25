/*
 * Swaps a world's look in and out of the process-wide render settings, remembering the look from
 * before the first world and whose look is in place now.
 */
#include "content/worlds/WorldAtmosphere.h"

#include "platform/render/RenderSettings.h"

namespace content::worlds {

using engine::RenderSettings;

WorldAtmosphere::Look WorldAtmosphere::current() {
    return {RenderSettings::ambient, RenderSettings::fogColor, RenderSettings::skyTop, RenderSettings::skyHorizon,
            RenderSettings::fog, RenderSettings::fogDensity};
}

void WorldAtmosphere::put(const Look& look) {
    RenderSettings::ambient = look.ambient;
    RenderSettings::fog = look.fog;
    RenderSettings::fogColor = look.fogColor;
    RenderSettings::fogDensity = look.fogDensity;
    RenderSettings::skyTop = look.skyTop;
    RenderSettings::skyHorizon = look.skyHorizon;
}

void WorldAtmosphere::apply() {
    // Saved only while no world's look is in place; a second world taking over must not save the
    // first one's look as the one to return to.
    if (!s_inPlace) s_before = current();
    s_inPlace = this;
    put({ambient, fogColor, skyTop, skyHorizon, fogDensity > 0.0f, fogDensity});
}

void WorldAtmosphere::onDestroy() {
    // A world unloaded after the next one has put its look in place leaves it alone.
    if (s_inPlace != this) return;
    put(s_before);
    s_inPlace = nullptr;
}

}  // namespace content::worlds
