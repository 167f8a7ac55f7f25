// The minimap on the driving page, under the assist buttons at the top
// right: a round window 200 units across on the world's map with a dark rim,
// the markers' icons, the goal's target, the car's arrow in the middle and
// an "N" on the rim where north is. Clear of the buttons above it and of the
// horn and the pedals below it from 4:3 to 21:9 (anchored to the corner).
//
//   Minimap                 the holder (MinimapScript), always shown
//   Minimap/Content         everything drawn, shown while the minimap is
#include "content/scenes/game/GameSceneParts.h"
#include "content/ui/UiBuilder.h"
#include "game/hud/MinimapScript.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"

namespace content::gamescene {

namespace {
constexpr float kRadius = 100.0f;  // (canvas units) of the map window
constexpr float kRim = 6.0f;       // (canvas units) of the border outside it
}  // namespace

void buildMinimap(engine::SceneObject& page) {
    const MinimapIcons icons = minimapIcons();
    const float outer = 2.0f * (kRadius + kRim);
    engine::SceneObject& holder = makePanel(page, "Minimap", anchor::TopRight, {-(kRadius + kRim + 8.0f), 230.0f},
                                            {outer, outer});
    engine::SceneObject& content = makeFill(holder, "Content");

    const engine::Vec2 window{2.0f * kRadius, 2.0f * kRadius};
    makeImage(content, "Backing", anchor::Center, {0, 0}, window, engine::Color::rgba8(28, 78, 132), discSprite())
        .raycastTarget = false;
    engine::SceneObject& mapObject = makePanel(content, "Map", anchor::Center, {0, 0}, window);
    auto& map = mapObject.addComponent<engine::UiRawImage>();
    map.raycastTarget = false;
    engine::SceneObject& markers = makePanel(content, "Markers", anchor::Center, {0, 0}, window);
    engine::UiImage& goal = makeImage(content, "Goal", anchor::Center, {0, 0}, {28, 28}, {1, 1, 1, 1}, icons.goal);
    goal.raycastTarget = false;
    engine::UiImage& car = makeImage(content, "Car", anchor::Center, {0, 0}, {24, 24}, {1, 1, 1, 1}, icons.car);
    car.raycastTarget = false;
    makeImage(content, "Rim", anchor::Center, {0, 0}, {outer, outer}, {1, 1, 1, 1}, icons.rim).raycastTarget = false;
    engine::UiImage& north =
        makeImage(content, "North", anchor::Center, {0, 0}, {22, 22}, engine::Color::rgba8(24, 30, 40), discSprite());
    north.raycastTarget = false;
    makeText(north.object(), "Letter", "N", anchor::Center, {0, 0}, {22, 22}, 15, kAccent).bold = true;

    auto& script = holder.addComponent<game::MinimapScript>();
    script.content = &content;
    script.map = &map;
    script.markerLayer = &markers;
    script.goalIcon = goal.object().getComponent<engine::RectTransform>();
    script.carIcon = car.object().getComponent<engine::RectTransform>();
    script.northMark = north.object().getComponent<engine::RectTransform>();
    script.depotSprite = icons.depot;
    script.repairSprite = icons.repairPoint;
    script.gateSprite = icons.gate;
    script.mapRadius = kRadius;
    script.markerSize = 22.0f;
    script.viewRadius = 140.0f;
    script.resolution = 128;
}

}  // namespace content::gamescene
