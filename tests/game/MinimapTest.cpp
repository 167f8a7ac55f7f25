// The minimap: the window it composes on the map of the car's world (centred
// on the car, turned to the view), the markers of that world within its rim
// and the goal on the rim, following the car to another world's map, the
// setting that switches it off, and a world map painted once, when first shown.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "game/core/GameManager.h"
#include "game/core/JobPositionScript.h"
#include "game/core/Registry.h"
#include "game/hud/MinimapScript.h"
#include "game/scenes/AdditiveSceneLoader.h"
#include "game/services/NativeController.h"
#include "game/settings/MinimapSetting.h"
#include "game/world/WorldMap.h"
#include "platform/scene/Engine.h"
#include "platform/log/Trace.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"
#include "support/GameFixture.h"

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using game::MinimapScript;

const Color kNorthWest = Color::rgba8(255, 0, 0);
const Color kNorthEast = Color::rgba8(0, 255, 0);
const Color kSouthWest = Color::rgba8(0, 0, 255);
const Color kSouthEast = Color::rgba8(255, 255, 255);

// A picture in four plain quarters, texture row 0 at the south edge.
engine::TextureRef quarters() {
    constexpr int kSide = 64;
    auto t = std::make_shared<engine::Texture>("Quarters", kSide, kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const bool east = x >= kSide / 2, north = y >= kSide / 2;
            t->setPixel(x, y, north ? (east ? kNorthEast : kNorthWest) : (east ? kSouthEast : kSouthWest));
        }
    return t;
}

class MinimapTest : public ::testing::Test {
protected:
    MinimapTest() {
        holder = &g.scene().createObject("Minimap");
        holder->addComponent<engine::RectTransform>();
        content = &holder->createChild("Content");
        auto& map = content->createChild("Map").addComponent<engine::UiRawImage>();
        SceneObject& markers = content->createChild("Markers");
        markers.addComponent<engine::RectTransform>();
        goal = &content->createChild("Goal").addComponent<engine::RectTransform>();
        goal->sizeDelta = {28.0f, 28.0f};
        car = &content->createChild("Car").addComponent<engine::RectTransform>();
        minimap = &holder->addComponent<MinimapScript>();
        minimap->content = content;
        minimap->map = &map;
        minimap->markerLayer = &markers;
        minimap->goalIcon = goal;
        minimap->carIcon = car;
        minimap->mapRadius = 100.0f;
        minimap->viewRadius = 100.0f;  // a canvas unit a metre
        minimap->markerSize = 20.0f;
        minimap->resolution = 64;
        game::Registry::vehicleCurrentPosition = {0.0f, 0.0f, 0.0f};
        game::Registry::cameraRotation = engine::identityQuat();
    }

    // A world of 400 m around centre with the quarters picture, counting its paintings.
    SceneObject& world(const char* name, Vec2 centre) {
        SceneObject& root = g.scene().createObject(name);
        root.setLocalPosition({centre.x, 0.0f, centre.y});
        auto& m = root.addComponent<game::WorldMap>();
        m.centre = centre;
        m.half = 200.0f;
        m.paint = [this] {
            ++paintings;
            return quarters();
        };
        return root;
    }
    SceneObject& at(SceneObject& root, const char* name, Vec3 p) {
        SceneObject& o = g.scene().createObject(name, &root);
        o.setWorldPosition(p);
        return o;
    }
    SceneObject& depot(SceneObject& root, const char* name, Vec3 p) {
        SceneObject& o = at(root, name, p);
        o.addComponent<game::JobPositionScript>();
        return o;
    }

    // The window's pixel at a point given in window fractions (x right, y up from the bottom-left).
    Color windowAt(float fx, float fy) const {
        const engine::TextureRef& w = minimap->composed();
        const int n = w->width;
        return w->getPixel(static_cast<int>(fx * static_cast<float>(n)), static_cast<int>(fy * static_cast<float>(n)));
    }
    SceneObject* icon(const std::string& target) const {
        return minimap->markerLayer ? minimap->markerLayer->find("Marker_" + target) : nullptr;
    }

    testing_support::TestGame g;
    SceneObject* holder = nullptr;
    SceneObject* content = nullptr;
    engine::RectTransform* goal = nullptr;
    engine::RectTransform* car = nullptr;
    MinimapScript* minimap = nullptr;
    int paintings = 0;
};

void expectColour(const Color& got, const Color& want, const char* where) {
    EXPECT_NEAR(got.r, want.r, 0.02f) << where;
    EXPECT_NEAR(got.g, want.g, 0.02f) << where;
    EXPECT_NEAR(got.b, want.b, 0.02f) << where;
}

}  // namespace

TEST_F(MinimapTest, TheWindowShowsTheGroundAroundTheCarTurnedToTheView) {
    world("Island", {0.0f, 0.0f});
    struct Case {
        float heading;  // of the camera (degrees, clockwise from north)
        Color aheadLeft, aheadRight, behindLeft, behindRight;
    };
    for (const Case& c : {Case{0.0f, kNorthWest, kNorthEast, kSouthWest, kSouthEast},
                         Case{90.0f, kNorthEast, kSouthEast, kNorthWest, kSouthWest},
                         Case{180.0f, kSouthEast, kSouthWest, kNorthEast, kNorthWest},
                         Case{-90.0f, kSouthWest, kNorthWest, kSouthEast, kNorthEast}}) {
        SCOPED_TRACE(c.heading);
        game::Registry::cameraRotation = engine::eulerDegrees(0.0f, c.heading, 0.0f);
        g.frames(1);
        ASSERT_TRUE(content->activeSelf());
        expectColour(windowAt(0.3f, 0.7f), c.aheadLeft, "ahead left");
        expectColour(windowAt(0.7f, 0.7f), c.aheadRight, "ahead right");
        expectColour(windowAt(0.3f, 0.3f), c.behindLeft, "behind left");
        expectColour(windowAt(0.7f, 0.3f), c.behindRight, "behind right");
    }
    // Round: clear in the corners, solid in the middle.
    EXPECT_EQ(windowAt(0.0f, 0.0f).a, 0.0f);
    EXPECT_EQ(windowAt(0.97f, 0.97f).a, 0.0f);
    EXPECT_EQ(windowAt(0.5f, 0.5f).a, 1.0f);
    // Off the picture its edge goes on: far out in the north-east it is still the north-east.
    game::Registry::cameraRotation = engine::identityQuat();
    game::Registry::vehicleCurrentPosition = {190.0f, 0.0f, 190.0f};
    g.frames(1);
    expectColour(windowAt(0.7f, 0.7f), kNorthEast, "beyond the edge");
}

TEST_F(MinimapTest, AStandingCarDoesNotRedrawTheWindow) {
    world("Island", {0.0f, 0.0f});
    g.frames(1);
    const int first = minimap->composeCount();
    EXPECT_EQ(first, 1);
    g.frames(10);
    EXPECT_EQ(minimap->composeCount(), first);
    game::Registry::vehicleCurrentPosition = {0.1f, 0.0f, 0.0f};  // a twentieth of a window pixel
    g.frames(1);
    EXPECT_EQ(minimap->composeCount(), first);
    game::Registry::vehicleCurrentPosition = {4.0f, 0.0f, 0.0f};
    g.frames(1);
    EXPECT_EQ(minimap->composeCount(), first + 1);
    game::Registry::cameraRotation = engine::eulerDegrees(0.0f, 2.0f, 0.0f);
    g.frames(1);
    EXPECT_EQ(minimap->composeCount(), first + 2);
}

TEST_F(MinimapTest, TheWorldsMarkersShowWithinTheRimAndTheGoalWaitsOnIt) {
    SceneObject& island = world("Island", {0.0f, 0.0f});
    depot(island, "DepotNorth", {0.0f, 0.0f, 50.0f});
    SceneObject& far = depot(island, "DepotFar", {0.0f, 0.0f, -180.0f});
    at(island, "RepairPoint_East", {30.0f, 0.0f, 0.0f}).setTag("RepairPoint");
    SceneObject& gate = at(island, "Gate", {-40.0f, 0.0f, 0.0f});
    gate.addComponent<game::AdditiveSceneLoader>();
    g.frames(1);
    EXPECT_EQ(minimap->markerCount(MinimapScript::Kind::Depot), 2u);
    EXPECT_EQ(minimap->markerCount(MinimapScript::Kind::RepairPoint), 1u);
    EXPECT_EQ(minimap->markerCount(MinimapScript::Kind::Gate), 1u);

    // Canvas units from the middle, y down; a metre a unit here.
    struct Case {
        const char* target;
        bool shown;
        Vec2 place;
    };
    for (const Case c : {Case{"DepotNorth", true, {0.0f, -50.0f}}, Case{"RepairPoint_East", true, {30.0f, 0.0f}},
                         Case{"Gate", true, {-40.0f, 0.0f}}, Case{"DepotFar", false, {}}}) {
        SCOPED_TRACE(c.target);
        SceneObject* i = icon(c.target);
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(i->activeSelf(), c.shown);
        if (c.shown) {
            const Vec2 place = i->getComponent<engine::RectTransform>()->anchoredPosition;
            EXPECT_NEAR(glm::distance(place, c.place), 0.0f, 1e-3f);
        }
    }
    // Turned to look east, north is on the left.
    game::Registry::cameraRotation = engine::eulerDegrees(0.0f, 90.0f, 0.0f);
    g.frames(1);
    const Vec2 turned = icon("DepotNorth")->getComponent<engine::RectTransform>()->anchoredPosition;
    EXPECT_NEAR(glm::distance(turned, Vec2(-50.0f, 0.0f)), 0.0f, 1e-3f);
    game::Registry::cameraRotation = engine::identityQuat();

    // While a job makes a depot inactive it is dimmed.
    far.setTag(game::JobPositionScript::kInactiveTag);
    SceneObject& north = *island.find("DepotNorth");
    north.setTag(game::JobPositionScript::kInactiveTag);
    g.frames(1);
    EXPECT_LT(icon("DepotNorth")->getComponent<engine::UiImage>()->color.a, 1.0f);

    // No goal, no target; a goal beyond the rim waits on it, towards the goal.
    EXPECT_FALSE(goal->object().activeSelf());
    game::GameManager& gm = game::GameManager::instance();
    gm.goalObject = &far;
    gm.goalPosition = {0.0f, 0.0f, -180.0f};
    g.frames(1);
    EXPECT_TRUE(goal->object().activeSelf());
    EXPECT_NEAR(goal->anchoredPosition.x, 0.0f, 1e-3f);
    EXPECT_NEAR(goal->anchoredPosition.y, 100.0f - 28.0f * 0.4f, 1e-3f) << "on the rim, behind the car";
    gm.goalPosition = {20.0f, 0.0f, 10.0f};
    g.frames(1);
    EXPECT_NEAR(glm::distance(goal->anchoredPosition, Vec2(20.0f, -10.0f)), 0.0f, 1e-3f);

    // The car's arrow turns with the car against the view: a car heading east points right.
    game::Registry::vehicleCurrentRotation = engine::eulerDegrees(0.0f, 90.0f, 0.0f);
    g.frames(1);
    const Vec3 side = car->object().localRotation() * Vec3(0.0f, 1.0f, 0.0f);  // the icon's up, y up on screen
    EXPECT_NEAR(side.x, 1.0f, 1e-3f) << "up on the icon turned to the right (clockwise)";
}

TEST_F(MinimapTest, ItFollowsTheCarToAnotherWorldsMap) {
    SceneObject& island = world("Island", {0.0f, 0.0f});
    depot(island, "Harbour", {10.0f, 0.0f, 0.0f});
    SceneObject& desert = world("Desert", {2000.0f, 0.0f});
    depot(desert, "Oilfield", {2010.0f, 0.0f, 0.0f});
    depot(desert, "Outpost", {2000.0f, 0.0f, 30.0f});
    g.frames(1);
    EXPECT_EQ(minimap->currentMap(), island.getComponent<game::WorldMap>());
    EXPECT_NE(icon("Harbour"), nullptr);

    // Put on the desert's start, as a gate transfer does.
    game::Registry::vehicleCurrentPosition = {2000.0f, 0.0f, 0.0f};
    g.frames(2);
    EXPECT_EQ(minimap->currentMap(), desert.getComponent<game::WorldMap>());
    EXPECT_EQ(minimap->markerCount(MinimapScript::Kind::Depot), 2u);
    EXPECT_EQ(icon("Harbour"), nullptr) << "the island's icons went with its map";
    EXPECT_NE(icon("Oilfield"), nullptr);
    expectColour(windowAt(0.7f, 0.7f), kNorthEast, "the desert's own picture");

    // The island unloaded, the desert's map stays; off every map the minimap hides.
    g->destroy(&island);
    g.frames(1);
    EXPECT_TRUE(content->activeSelf());
    game::Registry::vehicleCurrentPosition = {5000.0f, 0.0f, 0.0f};
    g.frames(1);
    EXPECT_FALSE(content->activeSelf());
}

TEST_F(MinimapTest, TheSettingHidesItAndAMapIsPaintedOnceWhenFirstShown) {
    world("Island", {0.0f, 0.0f});
    game::MinimapSetting::setEnabled(false);
    g.frames(3);
    EXPECT_FALSE(content->activeSelf());
    EXPECT_EQ(paintings, 0) << "a map nobody shows is not painted";
    game::MinimapSetting::setEnabled(true);
    g.frames(3);
    EXPECT_TRUE(content->activeSelf());
    EXPECT_EQ(paintings, 1);
    game::Registry::vehicleCurrentPosition = {50.0f, 0.0f, 0.0f};
    g.frames(3);
    EXPECT_EQ(paintings, 1);
}

TEST(MinimapSetting, StoredValues) {
    testing_support::TestGame g;
    EXPECT_TRUE(game::MinimapSetting::enabled()) << "on when nothing is stored";
    struct Case {
        const char* what;
        std::function<void()> store;
        bool on;
    };
    const Case cases[] = {
        {"0", [&] { g.prefs.setInt("minimap", 0); }, false},
        {"1", [&] { g.prefs.setInt("minimap", 1); }, true},
        {"another number", [&] { g.prefs.setInt("minimap", 7); }, true},
        {"a text", [&] { g.prefs.setString("minimap", "off"); }, true},
        {"a float", [&] { g.prefs.setFloat("minimap", 0.0f); }, true},
    };
    for (const Case& c : cases) {
        c.store();
        EXPECT_EQ(game::MinimapSetting::enabled(), c.on) << c.what;
    }
    engine::TraceRecorder rec;
    game::MinimapSetting::setEnabled(false);
    EXPECT_EQ(g.prefs.getInt("minimap", -1), 0);
    game::MinimapSetting::setEnabled(true);
    EXPECT_EQ(g.prefs.getInt("minimap", -1), 1);
    EXPECT_EQ(rec.count("analytics", "name", "Set Minimap Off"), 1);
    EXPECT_EQ(rec.count("analytics", "name", "Set Minimap On"), 1);
}
