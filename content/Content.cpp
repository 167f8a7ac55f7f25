/*
 * Fills the engine's scene registry with the fixed scenes and one scene for each built world in
 * the catalogue, then registers the templates. The two name lists are put together separately and
 * don't read that registry.
 */
#include "content/Content.h"

#include "content/Layers.h"
#include "content/scenes/Scenes.h"
#include "content/vehicles/VehicleContent.h"
#include "content/worlds/WorldCatalogue.h"
#include "content/worlds/Worlds.h"
#include "game/core/EnumText.h"
#include "game/core/Enums.h"
#include "platform/scene/SceneManager.h"

namespace content {

void registerContent() {
    defineLayers();
    engine::SceneRegistry::add("intro", buildIntroScene);
    engine::SceneRegistry::add("garage", buildGarageScene);
    engine::SceneRegistry::add("game", buildGameScene);
    engine::SceneRegistry::add("testground", buildTestGroundScene);
    for (const worlds::WorldEntry& world : worlds::worldCatalogue()) {
        if (!world.built()) continue;
        // The builder keeps a pointer to the catalogue entry, not a copy, so the entry must stay
        // in place for as long as the scene can be built.
        const worlds::WorldEntry* entry = &world;
        engine::SceneRegistry::add(world.scene, [entry](engine::Scene& scene) { entry->build(scene, entry->seed); });
    }
    worlds::registerMarkerTemplates();
    registerVehicleContent();
}

std::vector<std::string> worldNames() {
    std::vector<std::string> out;
    for (std::string_view n : game::EnumNames<game::Enums::Scenes>::names) out.emplace_back(n);
    out.emplace_back("testground");
    return out;
}

std::vector<std::string> carNames() { return vehicleTemplateNames(); }

}  // namespace content
