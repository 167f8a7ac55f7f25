/*
 * Gives the engine's layer table a readable name for each layer number the scenes use;
 * registerContent runs it before adding any scene.
 */
#include "content/Layers.h"

#include "platform/scene/Layers.h"

namespace content {

void defineLayers() {
    engine::Layers::setName(kLayerWater, "Water");
    engine::Layers::setName(kLayerUI, "UI");
    engine::Layers::setName(kLayerPlayer, "Player");
    engine::Layers::setName(kLayerTruck, "Truck");
    engine::Layers::setName(kLayerItem, "Item");
    engine::Layers::setName(kLayerGround, "Ground");
    engine::Layers::setName(kLayerShowroom, "Showroom");
}

}  // namespace content
