// The world's small components: the waypointer arrow, bonus scatter, snow
// and season, water, and the decorative movers.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/core/GameManager.h"
#include "game/core/GameScript.h"
#include "game/core/Registry.h"
#include "game/world/ColorChangeScript.h"
#include "game/world/LiftObjectScript.h"
#include "game/world/MenuWheelScript.h"
#include "game/world/PlaceBonusesRandomly.h"
#include "game/world/PoseAnimation.h"
#include "game/world/QAParking_Door.h"
#include "game/world/RotateScript.h"
#include "game/world/SizeChangeAnimationScript.h"
#include "game/world/SnowManager.h"
#include "game/world/StartPosition.h"
#include "game/world/WaterScript.h"
#include "game/world/WaypointerScript.h"
#include "game/world/WeatherVaneBlade.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Templates.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"
#include "support/GameFixture.h"

using engine::SceneObject;
using engine::Vec3;

namespace {

// Render settings are global, so they are reset both before and after each test. Otherwise snow
// values set by one test could show up in another.
class WorldPropsTest : public ::testing::Test {
protected:
    WorldPropsTest() { engine::RenderSettings::reset(); }
    ~WorldPropsTest() override { engine::RenderSettings::reset(); }
    SceneObject& make(const char* name) { return g.scene().createObject(name); }
    // A marker standing at p that makes p the goal, as a checkpoint does.
    SceneObject& goalAt(Vec3 p) {
        SceneObject& marker = make("Goal");
        game::GameManager::instance().goalPosition = p;
        game::GameManager::instance().goalObject = &marker;
        // Returned so that a test can destroy the marker later and see what happens once the
        // goal's object is gone.
        return marker;
    }
    testing_support::TestGame g;
};

// Heading in degrees, found by turning the forward axis +z by q and measuring it on the ground
// plane: +z gives 0, +x gives 90 and -x gives -90. Tests call +z north and +x east.
float headingOf(const engine::Quat& q) {
    const Vec3 f = q * Vec3(0, 0, 1);
    return glm::degrees(std::atan2(f.x, f.z));
}

// --- the start position ---

TEST_F(WorldPropsTest, StartPositionHandsItselfToTheDrivingScene) {
    SceneObject& lone = make("StartPosition");
    lone.addComponent<game::StartPosition>();
    g.frames(1);  // no driving scene: nothing to tell

    auto& controller = make("GameScript").addComponent<game::GameScript>();
    SceneObject& start = make("StartPosition");
    start.setLocalPosition({12.0f, 3.0f, -4.0f});
    start.addComponent<game::StartPosition>();
    // The transform is handed over in the component's first frame, not when it is added, so the
    // controller must cope with having none until then.
    EXPECT_FALSE(controller.startPositionTransform);
    g.frames(1);
    EXPECT_EQ(controller.startPositionTransform.get(), &start);
}

// --- the waypointer ---

TEST_F(WorldPropsTest, WaypointerHidesWhilePausedAndReturnsWithinASecond) {
    goalAt({0.0f, 0.0f, 50.0f});
    SceneObject& pivot = make("Waypointer");
    SceneObject& model = pivot.createChild("Arrow");
    auto& w = pivot.addComponent<game::WaypointerScript>();
    // The first frame is when the component finds its arrow, the pivot's child, so the pointer is
    // checked after it.
    g.frames(1);
    ASSERT_EQ(w.arrow.get(), &model);
    EXPECT_TRUE(model.activeSelf());

    engine::Time::setTimeScale(0.0f);
    g.frames(1);
    EXPECT_FALSE(model.activeSelf());
    // Game time stands still at scale 0, so however many frames pass, the arrow must not come back
    // during the pause.
    g.frames(100);
    EXPECT_FALSE(model.activeSelf());

    engine::Time::setTimeScale(1.0f);
    // 51 frames of 0.02 s are 1.02 s, just enough for a return that may take up to a second after
    // the pause ends.
    EXPECT_TRUE(g.framesUntil([&] { return model.activeSelf(); }, 51));
}

TEST_F(WorldPropsTest, WaypointerTurnsHalfWayEachFrameTowardsTheGoalSeenFromTheCamera) {
    SceneObject& pivot = make("Waypointer");
    pivot.createChild("Arrow");
    pivot.addComponent<game::WaypointerScript>();
    game::Registry::vehicleCurrentPosition = {10.0f, 0.0f, 10.0f};
    goalAt({110.0f, 0.0f, 10.0f});  // due east of the car
    struct Case {
        const char* what;
        float cameraHeading;
        float expected;
    };
    // The goal is at a world heading of 90 and the pivot has no parent, so the expected heading is
    // 90 minus the camera's: 90, 0 and then -90 for a camera facing south.
    for (const Case c : {Case{"camera north", 0.0f, 90.0f}, Case{"camera east", 90.0f, 0.0f},
                         Case{"camera south", 180.0f, -90.0f}}) {
        SCOPED_TRACE(c.what);
        game::Registry::cameraRotation = engine::eulerDegrees(0.0f, c.cameraHeading, 0.0f);
        // Each frame halves what is left of the turn, so after 30 frames the remainder is far
        // below the 0.1 degree tolerance.
        g.frames(30);
        EXPECT_NEAR(headingOf(pivot.worldRotation()), c.expected, 0.1f);
    }
    // One frame covers half the turn.
    pivot.setWorldRotation(engine::identityQuat());
    game::Registry::cameraRotation = engine::identityQuat();
    g.frames(1);
    EXPECT_NEAR(headingOf(pivot.worldRotation()), 45.0f, 0.1f);
}

TEST_F(WorldPropsTest, WaypointerUnderTheCameraPointsAtTheGoalInTheWorld) {
    SceneObject& camera = make("Camera");
    // The camera's own 150 degrees reach the pivot through its parent. For a world heading of -90
    // the pivot's local turn has to be -90 - 150 = -240, which is the same as 120. Taking the
    // camera's heading off the local turn thus cancels the parent's.
    camera.setLocalRotation(engine::eulerDegrees(0.0f, 150.0f, 0.0f));
    SceneObject& pivot = camera.createChild("Waypointer");
    pivot.createChild("Arrow");
    pivot.addComponent<game::WaypointerScript>();
    game::Registry::cameraRotation = camera.worldRotation();
    game::Registry::vehicleCurrentPosition = {0.0f, 0.0f, 0.0f};
    goalAt({-50.0f, 0.0f, 0.0f});  // due west
    g.frames(30);
    EXPECT_NEAR(headingOf(pivot.worldRotation()), -90.0f, 0.1f);
}

TEST_F(WorldPropsTest, WaypointerShowsOnlyWhileThereIsAGoal) {
    SceneObject& pivot = make("Waypointer");
    SceneObject& model = pivot.createChild("Arrow");
    SceneObject& label = make("Distance");
    auto& text = label.addComponent<engine::UiText>();
    auto& w = pivot.addComponent<game::WaypointerScript>();
    // The label is a separate object outside the pivot's hierarchy, so hiding the pivot doesn't
    // hide it by itself. The component has to switch it on and off.
    w.distanceLabel = &label.addComponent<engine::RectTransform>();
    w.distanceText = &text;
    game::Registry::vehicleCurrentPosition = {0.0f, 0.0f, 0.0f};
    g.frames(1);
    EXPECT_FALSE(model.activeSelf()) << "nowhere to go";
    EXPECT_FALSE(label.activeSelf());

    // A goal shows the arrow and its distance in the same frame.
    SceneObject& marker = goalAt({0.0f, 5.0f, 120.0f});
    g.frames(1);
    EXPECT_TRUE(model.activeSelf());
    EXPECT_TRUE(label.activeSelf());
    EXPECT_EQ(text.text(), "120 m");
    // A reading holds until the distance is well past the middle to the next one.
    game::Registry::vehicleCurrentPosition = {0.0f, 0.0f, -2.9f};
    // The distance is now 122.9 m. That is past 122.5, the middle between 120 and 125, but not by
    // enough to change the reading. Without this margin the label would flicker for a car hovering
    // around the middle.
    g.frames(1);
    EXPECT_EQ(text.text(), "120 m");
    game::Registry::vehicleCurrentPosition = {0.0f, 0.0f, -4.0f};
    // At 124 m the distance is 1.5 past the middle, and the reading moves on to 125.
    g.frames(1);
    EXPECT_EQ(text.text(), "125 m");
    game::Registry::vehicleCurrentPosition = {0.0f, 0.0f, 0.0f};

    // The marker gone (its world unloaded, or passed), the arrow goes at once.
    g->destroy(&marker);
    // goalPosition still holds the old coordinates after the marker is destroyed, so the arrow has
    // to go by the marker's existence and not by the position.
    g.frames(2);
    EXPECT_FALSE(model.activeSelf());
    EXPECT_FALSE(label.activeSelf());

    // A job's destination is a goal with no marker.
    game::GameManager& gm = game::GameManager::instance();
    // A started job supplies its own destination without any marker object. With the car back at
    // the origin the distance is 2500 m, shown as 2.5 km.
    gm.isJobStarted = true;
    gm.currentJob = game::JobPositionScript::Job{};
    gm.jobDestinationPosition = {2500.0f, 0.0f, 0.0f};
    g.frames(1);
    EXPECT_TRUE(model.activeSelf());
    EXPECT_EQ(text.text(), "2.5 km");

    // The arrow's object put away (the driving camera, on foot): its label goes too.
    pivot.setActive(false);
    // Checked without running a frame: a component on an inactive object gets no further updates
    // in which to hide the label, so this has to happen at the moment of deactivation.
    EXPECT_FALSE(label.activeSelf());
    pivot.setActive(true);
    // Switching the pivot on again isn't expected to restore the label at once. The next frame
    // works out afresh whether there is a goal and shows it.
    g.frames(1);
    EXPECT_TRUE(label.activeSelf());

    // A run that has ended (the car in the sea) has nowhere to go.
    gm.isGameFinished = true;
    // The job is still set here, so the finished run has to take precedence over a valid
    // destination.
    g.frames(1);
    EXPECT_FALSE(model.activeSelf());
}

// distanceReading is static and needs no game or scene, so this is a plain test without the
// fixture.
TEST(Waypointer, DistanceLabels) {
    struct Case {
        float metres;
        const char* shown;
    };
    // Metres go to the nearest 5: 7.4 is below the middle at 7.5 and reads 5, while 7.6 reads 10.
    // From 995 m on the reading is in kilometres with one decimal, so "1000 m" isn't shown; 1249 m
    // is 1.249 and reads 1.2. Negative and not-a-number distances fall back to "0 m".
    for (const Case c : {Case{0.0f, "0 m"}, Case{7.4f, "5 m"}, Case{7.6f, "10 m"}, Case{994.0f, "995 m"},
                         Case{995.0f, "1.0 km"}, Case{1249.0f, "1.2 km"}, Case{12345.0f, "12.3 km"},
                         Case{-3.0f, "0 m"}, Case{std::nanf(""), "0 m"}}) {
        EXPECT_EQ(game::WaypointerScript::distanceReading(c.metres), c.shown) << c.metres;
    }
}

TEST_F(WorldPropsTest, WaypointerOnATiltedPlaneShowsTheWayOnScreen) {
    // As the driving scene has it: the pivot on a plane tilted towards the camera, in front of it.
    SceneObject& camera = make("Camera");
    camera.setLocalRotation(engine::eulerDegrees(8.0f, 30.0f, 0.0f));  // looking north-east-ish, a little down
    SceneObject& tilt = camera.createChild("Tilt");
    tilt.setLocalPosition({0.0f, 1.0f, 6.0f});
    // The tilt of -45 degrees raises the pivot's forward axis. Straight ahead becomes roughly (0,
    // 0.71, 0.71) in the camera's frame, and its visible part on screen points up.
    tilt.setLocalRotation(engine::eulerDegrees(-45.0f, 0.0f, 0.0f));
    SceneObject& pivot = tilt.createChild("Waypointer");
    pivot.createChild("Arrow");
    pivot.addComponent<game::WaypointerScript>();
    game::Registry::cameraRotation = camera.worldRotation();
    game::Registry::vehicleCurrentPosition = {0.0f, 0.0f, 0.0f};
    // This call provides the marker that makes the goal count. The position is a placeholder that
    // each case below replaces.
    goalAt(Vec3(0.0f));
    struct Case {
        const char* what;
        float bearing;  // (degrees) of the goal from the camera's heading, clockwise
        float screenX, screenY;  // the way the arrow points on screen: right, up
    };
    for (const Case c : {Case{"ahead", 0.0f, 0.0f, 1.0f}, Case{"right", 90.0f, 1.0f, 0.0f},
                         Case{"left", -90.0f, -1.0f, 0.0f}, Case{"behind", 180.0f, 0.0f, -1.0f}}) {
        SCOPED_TRACE(c.what);
        // Adding the camera's heading of 30 turns the relative bearing into a world one. For
        // "right" that is 120 degrees, which puts the goal at about (173, 0, -100), 200 m from the
        // car.
        const float a = glm::radians(30.0f + c.bearing);
        game::GameManager::instance().goalPosition = {200.0f * std::sin(a), 0.0f, 200.0f * std::cos(a)};
        g.frames(30);
        // The arrow's forward in the camera's frame, flattened onto the screen.
        const Vec3 f = glm::inverse(camera.worldRotation()) * (pivot.worldRotation() * Vec3(0, 0, 1));
        // Dropping the depth component leaves the direction as seen on screen, with x to the right
        // and y up. It is normalised because the tilt shortens the visible part by a different
        // amount in each direction.
        const engine::Vec2 onScreen = glm::normalize(engine::Vec2(f.x, f.y));
        // The tolerance is generous because the tilted plane and the camera's downward pitch bend
        // the apparent direction slightly. The test is about which way the arrow seems to point,
        // not an exact angle.
        EXPECT_NEAR(onScreen.x, c.screenX, 0.2f);
        EXPECT_NEAR(onScreen.y, c.screenY, 0.2f);
    }
}

// --- bonus scatter ---

class BonusScatterTest : public WorldPropsTest {
protected:
    // Builds what the scatter tests share: two templates that add nothing to their objects, and a
    // sloping terrain. The 41 by 21 samples at 1 m spacing span 40 by 20 m.
    BonusScatterTest() {
        for (const char* path : {"Test/Diamond", "Test/Money"})
            engine::Templates::add(path, [](SceneObject&) {});
        SceneObject& t = make("Terrain");
        // The fractional corner makes the truncation of the terrain's position visible: -20.5
        // becomes -20 and 30.7 becomes 30. The height of 1 shows whether the terrain's own
        // elevation is counted.
        t.setLocalPosition({-20.5f, 1.0f, 30.7f});
        auto field = std::make_shared<engine::HeightField>(41, 21, 1.0f);
        // The height climbs 0.25 m per metre of x, from 0 to 10, so a bonus placed with the wrong
        // x also gets a wrong height.
        for (int z = 0; z < 21; ++z)
            for (int x = 0; x < 41; ++x) field->at(x, z) = 0.25f * static_cast<float>(x);  // rising eastwards
        terrain = &t.addComponent<engine::TerrainCollider>();
        terrain->heightField = field;
    }
    game::PlaceBonusesRandomly& scatter(int count,
                                        std::array<std::string, 2> templates = {"Test/Diamond", "Test/Money"}) {
        auto& p = make("Scatter").addComponent<game::PlaceBonusesRandomly>();
        p.terrain = terrain;
        p.numberOfObjects = count;
        p.bonuses = std::move(templates);
        // The bonuses are placed during the component's first frame, so the settings above have to
        // be in place before it. Each call makes its own placer, and a test can call it
        // repeatedly.
        g.frames(1);
        return p;
    }
    std::vector<SceneObject*> placed(const game::PlaceBonusesRandomly& p) {
        // No holder means nothing was placed. Returning an empty list lets tests count the bonuses
        // without checking for a holder first.
        return p.bonusesParent ? p.bonusesParent->children() : std::vector<SceneObject*>{};
    }
    engine::TerrainCollider* terrain = nullptr;
};

TEST_F(BonusScatterTest, ScattersOverTheTerrainThreeMetresAboveTheGround) {
    // Fixing the seed makes the draws repeatable, so the checks on the spread below can't fail by
    // chance from one run to the next.
    engine::Random::seed(11);
    game::PlaceBonusesRandomly& p = scatter(200);
    // Width and length are counted in intervals, one fewer than the samples: 41 samples give 40 m
    // and 21 give 20 m.
    EXPECT_EQ(p.terrainWidth, 40);
    EXPECT_EQ(p.terrainLength, 20);
    EXPECT_EQ(p.terrainPosX, -20);  // truncated towards zero
    EXPECT_EQ(p.terrainPosZ, 30);
    ASSERT_EQ(p.bonusesParent->name(), "BonusesHolder");
    EXPECT_EQ(p.bonusesParent->scene(), p.object().scene());
    const std::vector<SceneObject*> bonuses = placed(p);
    ASSERT_EQ(bonuses.size(), 200u);
    float minX = 1e9f, maxX = -1e9f;
    for (SceneObject* b : bonuses) {
        const Vec3 at = b->worldPosition();
        // Positions are whole metres counted from the truncated corner, so x runs from -20 to 19
        // and z from 30 to 49.
        EXPECT_EQ(at.x, std::floor(at.x));
        EXPECT_EQ(at.z, std::floor(at.z));
        EXPECT_GE(at.x, -20.0f);
        EXPECT_LT(at.x, 20.0f);
        EXPECT_GE(at.z, 30.0f);
        EXPECT_LT(at.z, 50.0f);
        // The ground is sampled at the bonus's own spot, so each one follows the slope instead of
        // sharing a single height.
        EXPECT_FLOAT_EQ(at.y, terrain->sampleHeight(at.x, at.z) + 3.0f);
        minX = std::min(minX, at.x);
        maxX = std::max(maxX, at.x);
    }
    // x has to reach the outer three of the 40 columns on either side. With 200 draws spread
    // evenly over the width, missing such a band would be extremely unlikely.
    EXPECT_LT(minX, -17.0f);  // spread over the whole width
    EXPECT_GT(maxX, 16.0f);

    // The same seed scatters the same way.
    std::vector<Vec3> first;
    for (SceneObject* b : bonuses) first.push_back(b->worldPosition());
    // Reseeding just before the second scatter puts the generator back where the first one began.
    // Comparing exact positions then shows that both make the same draws in the same order.
    engine::Random::seed(11);
    game::PlaceBonusesRandomly& again = scatter(200);
    std::vector<Vec3> second;
    for (SceneObject* b : placed(again)) second.push_back(b->worldPosition());
    EXPECT_EQ(first, second);
}

TEST_F(BonusScatterTest, NoBonusStandsOverGroundBelowTheLowestAllowed) {
    engine::Random::seed(5);
    // Set up by hand because scatter() runs the placing frame itself, which would be too late to
    // set lowestGround.
    auto& p = make("Scatter").addComponent<game::PlaceBonusesRandomly>();
    p.terrain = terrain;
    p.numberOfObjects = 100;
    p.bonuses = {"Test/Diamond", "Test/Money"};
    // Ground height is 1 + 0.25 for each metre from the western edge, so it reaches 8 after 28 m.
    // That leaves the eastern 12 m, about three draws in ten, as valid ground.
    p.lowestGround = 1.0f + 7.0f;  // (world height) the western 28 of the 40 m are "under water"
    g.frames(1);
    const std::vector<SceneObject*> bonuses = placed(p);
    // A draw over low ground is repeated rather than dropped, so the full 100 are still placed.
    EXPECT_EQ(bonuses.size(), 100u) << "a few draws find dry ground";
    // Takes off the 3 m of clearance to get back to the ground height, which is what the limit
    // applies to.
    for (SceneObject* b : bonuses) EXPECT_GE(b->worldPosition().y - 3.0f, p.lowestGround);

    // Where nothing is dry, the bonuses are left out.
    auto& drowned = make("Drowned").addComponent<game::PlaceBonusesRandomly>();
    drowned.terrain = terrain;
    drowned.numberOfObjects = 10;
    drowned.bonuses = {"Test/Diamond", "Test/Money"};
    // The highest ground is at 1 + 10 = 11, so no draw can succeed. That the frame ends at all
    // shows that the number of attempts is limited.
    drowned.lowestGround = 100.0f;
    g.frames(1);
    EXPECT_TRUE(placed(drowned).empty());
}

TEST_F(BonusScatterTest, ThirtyPercentAndOneTakeTheFirstTemplate) {
    struct Case {
        int count, percent, first;
    };
    // The share is cut to a whole number and one more is added: 30 % of 10 is 3, giving 4 of the
    // first kind and 6 of the second. For 3 bonuses 0.9 becomes 0, which still gives 1. With a
    // count of 0 the extra one must not appear.
    for (const Case c : {Case{10, 3, 4}, Case{3, 0, 1}, Case{1, 0, 1}, Case{0, 0, 0}}) {
        SCOPED_TRACE(c.count);
        game::PlaceBonusesRandomly& p = scatter(c.count);
        EXPECT_EQ(p.percentCapacityDiamond, c.percent);
        std::map<std::string, int> kinds;
        // Placed objects are named after the last part of the template path plus "(Clone)", which
        // is how the kinds are told apart. A kind that was not placed reads as 0 from the map.
        for (SceneObject* b : placed(p)) ++kinds[b->name()];
        EXPECT_EQ(kinds["Diamond(Clone)"], c.first);
        EXPECT_EQ(kinds["Money(Clone)"], c.count - c.first);
    }
}

TEST_F(BonusScatterTest, OneTemplateServesForEveryBonus) {
    for (const std::array<std::string, 2>& one : {std::array<std::string, 2>{"Test/Money", ""},
                                                 std::array<std::string, 2>{"", "Test/Money"}}) {
        // The lone template is tried in each of the two places, so neither the first kind's share
        // nor the remainder may go unplaced: all 10 have to appear.
        game::PlaceBonusesRandomly& p = scatter(10, one);
        EXPECT_EQ(placed(p).size(), 10u);
    }
    game::PlaceBonusesRandomly& none = scatter(10, {"", ""});
    EXPECT_TRUE(placed(none).empty());
}

TEST_F(BonusScatterTest, WithoutATerrainNothingIsPlaced) {
    // No terrain is assigned to the placer below, and the fixture's is switched off so that it
    // can't serve in its place. The holder isn't created either.
    terrain->object().setActive(false);
    auto& p = make("Scatter").addComponent<game::PlaceBonusesRandomly>();
    p.numberOfObjects = 5;
    p.bonuses = {"Test/Diamond", "Test/Money"};
    g.frames(1);
    EXPECT_FALSE(p.bonusesParent);
}

// --- snow ---

TEST_F(WorldPropsTest, SnowManagerSetsTheShaderGlobalsAndFollowsChanges) {
    using engine::RenderSettings;
    auto tex = std::make_shared<engine::Texture>("Snow", 2, 2);
    auto mat = engine::makeMaterial("Grass", engine::Color{});
    SceneObject& snowfall = make("Snowfall");
    auto& emitter = snowfall.addComponent<engine::ParticleEmitter>();
    // The snowfall starts switched off, so finding it active after the first frame shows that the
    // manager turned it on.
    snowfall.setActive(false);
    auto& s = make("Snow").addComponent<game::SnowManager>();
    s.snowValue = 0.8f;
    s.snowGrassValue = 2.0f;  // 1.6, held at the maximum of 1
    s.seasonValue = 0.25f;
    s.snowGrassTex = tex;
    // Both lists begin with an empty entry. The manager has to skip it and still reach the valid
    // one behind it.
    s.materials = {nullptr, mat};
    s.particles = {nullptr, &emitter};
    g.frames(1);
    EXPECT_FLOAT_EQ(RenderSettings::getGlobalFloat("_Snow_Amount"), 1.0f);
    EXPECT_FLOAT_EQ(RenderSettings::getGlobalFloat("_Season"), 0.25f);
    EXPECT_EQ(RenderSettings::getGlobalTexture("_SnowTex"), tex);
    // The material gets the plain snow value of 0.8, while the global of the same name holds the
    // product with the grass factor, 0.8 × 2, capped at 1.
    EXPECT_FLOAT_EQ(mat->getFloat("_Snow_Amount"), 0.8f);
    EXPECT_FLOAT_EQ(mat->getFloat("_Season"), 0.25f);
    EXPECT_TRUE(snowfall.activeSelf());

    s.snowGrassValue = 0.5f;
    // Settings changed after the start take effect in the next frame: 0.8 × 0.5 = 0.4. Lowering
    // the maximum to 0.3 then caps that same product.
    g.frames(1);
    EXPECT_FLOAT_EQ(RenderSettings::getGlobalFloat("_Snow_Amount"), 0.4f);
    s.snowGrassValueMax = 0.3f;
    g.frames(1);
    EXPECT_FLOAT_EQ(RenderSettings::getGlobalFloat("_Snow_Amount"), 0.3f);

    // Snow at or below the particle threshold stops the snowfall.
    s.snowValue = 0.0001f;
    s.seasonValue = 0.75f;
    // The season changes in the same frame in which the snow all but stops, and it must still
    // reach both the material and the global.
    g.frames(1);
    EXPECT_FALSE(snowfall.activeSelf());
    EXPECT_FLOAT_EQ(mat->getFloat("_Season"), 0.75f);
    EXPECT_FLOAT_EQ(RenderSettings::getGlobalFloat("_Season"), 0.75f);

    auto other = std::make_shared<engine::Texture>("Slush", 2, 2);
    s.snowGrassTex = other;
    g.frames(1);
    EXPECT_EQ(RenderSettings::getGlobalTexture("_SnowTex"), other);

    // A maximum below 0 gives no snow rather than an empty range.
    s.snowGrassValueMax = -1.0f;
    g.frames(1);
    // Compared exactly with 0: snow value times grass factor is still 0.00005 at this point, so a
    // plain product would not pass. The result has to come from the limits.
    EXPECT_EQ(RenderSettings::getGlobalFloat("_Snow_Amount"), 0.0f);
}

// The snow goes with the world that brought it: a manager that goes clears
// the globals it put in place, but leaves alone those of a manager (the next
// world's) that started after it.
TEST_F(WorldPropsTest, SnowManagerClearsItsSnowWhenItGoes) {
    using engine::RenderSettings;
    auto tex = std::make_shared<engine::Texture>("Snow", 2, 2);
    // Makes a manager whose grass factor is 1, so the global snow amount equals the snow value
    // passed in. It returns the object so that the test can destroy it.
    const auto manager = [&](const char* name, float snow, float season) -> SceneObject& {
        SceneObject& o = make(name);
        auto& s = o.addComponent<game::SnowManager>();
        s.snowValue = snow;
        s.snowGrassValue = 1.0f;
        s.seasonValue = season;
        s.snowGrassTex = tex;
        return o;
    };
    SceneObject& winter = manager("Winter", 0.7f, 0.2f);
    g.frames(1);
    ASSERT_FLOAT_EQ(RenderSettings::getGlobalFloat("_Snow_Amount"), 0.7f);
    g->destroy(&winter);
    g.frames(1);
    EXPECT_EQ(RenderSettings::getGlobalFloat("_Snow_Amount", -1.0f), 0.0f);
    EXPECT_EQ(RenderSettings::getGlobalFloat("_Season", -1.0f), 0.0f);
    EXPECT_EQ(RenderSettings::getGlobalTexture("_SnowTex"), nullptr);

    // Streamed in beside it, the next world's snow is in place when the old one goes.
    SceneObject& old = manager("Old", 0.9f, 0.0f);
    g.frames(1);
    // Both managers are alive for a frame, with the newer one's values in the globals. The old one
    // goes after that, so clearing the globals without checking who set them last would wipe the
    // next world's snow.
    manager("Next", 0.3f, 0.5f);
    g.frames(1);
    g->destroy(&old);
    g.frames(1);
    EXPECT_FLOAT_EQ(RenderSettings::getGlobalFloat("_Snow_Amount"), 0.3f);
    EXPECT_FLOAT_EQ(RenderSettings::getGlobalFloat("_Season"), 0.5f);
}

// --- water ---

TEST_F(WorldPropsTest, WaterEndsTheRunWhenThePlayersCarDrivesIn) {
    // Layers are looked up by name, so the numbers given to the objects below mean nothing until
    // they are named here.
    engine::Layers::setName(8, "Player");
    engine::Layers::setName(9, "Truck");
    auto& water = make("Lake").addComponent<game::WaterScript>();
    SceneObject& car = make("Car");
    car.setLayer(8);
    auto& body = car.addComponent<engine::BoxCollider>();
    SceneObject& cargo = car.createChild("CargoArea");
    cargo.setLayer(9);
    auto& area = cargo.addComponent<engine::BoxCollider>();
    game::GameManager& gm = game::GameManager::instance();
    // The cargo area belongs to the player's car but sits on another layer. The water has to judge
    // the collider's own object and not its parent, so this contact must leave the run going.
    water.onTriggerEnter(area);
    EXPECT_FALSE(gm.isGameFinished);
    water.onTriggerEnter(body);
    EXPECT_TRUE(gm.isGameFinished);
    EXPECT_EQ(gm.failureReason, "CRASH...");
}

// --- decorative movers ---

TEST_F(WorldPropsTest, LiftEasesBetweenItsPointsAndTurnsNearEach) {
    SceneObject& o = make("Lift");
    auto& lift = o.addComponent<game::LiftObjectScript>();
    lift.from = {0, 0, 0};
    lift.to = {0, 10, 0};
    lift.liftSpeed = 0.1f;
    g.frames(1);
    EXPECT_EQ(lift.objectToLift.get(), &o);
    // One frame covers liftSpeed, a tenth, of the remaining 10 m. With no object assigned, the
    // lift moves the one it is on.
    EXPECT_NEAR(o.worldPosition().y, 1.0f, 1e-5f);
    float highest = 0.0f;
    int turns = 0;
    Vec3 goal = lift.dynamicPosition;
    for (int i = 0; i < 200; ++i) {
        g.frames(1);
        highest = std::max(highest, o.worldPosition().y);
        // A change of dynamicPosition means the lift has picked its other end as the goal, so
        // counting changes counts the turns.
        if (lift.dynamicPosition != goal) ++turns;
        goal = lift.dynamicPosition;
    }
    // After n frames the height is 10 × (1 - 0.9^n), which first passes 9.3 at frame 26 and
    // doesn't reach 10. The lift therefore has to turn when it is near an end; waiting for an
    // exact arrival would leave it stuck there.
    EXPECT_GT(highest, 9.3f);
    EXPECT_LT(highest, 10.0f);
    EXPECT_GE(turns, 4);

    // Ends 0.5 apart: it is always near its "to" end, so its goal is set to "from" every frame.
    SceneObject& short_ = make("ShortLift");
    auto& s = short_.addComponent<game::LiftObjectScript>();
    s.from = {5, 0, 0};
    s.to = {5.5f, 0, 0};
    s.liftSpeed = 0.5f;
    for (int i = 0; i < 5; ++i) {
        g.frames(1);
        EXPECT_EQ(s.dynamicPosition, s.from);
        // The object was created without a position, yet it is close to x = 5 after the first
        // frame. It must have been put at its starting point first: easing half way from the
        // origin would give 2.5.
        EXPECT_NEAR(short_.worldPosition().x, 5.0f, 0.3f);
    }
}

TEST_F(WorldPropsTest, PulsingObjectGrowsAndShrinksEachPhysicsStep) {
    SceneObject& o = make("Pulse");
    auto& p = o.addComponent<game::SizeChangeAnimationScript>();
    g.frames(1);
    // 1.05 is a tenth of the way from 1 to the full size of 1.5.
    EXPECT_NEAR(o.localScale().x, 1.05f, 1e-5f);
    EXPECT_TRUE(g.framesUntil([&] { return p.back; }, 200));
    // The flag flips close to the full size rather than exactly on it, hence the small tolerance.
    // The same goes for the return to 1.
    EXPECT_NEAR(o.localScale().x, 1.5f, 0.005f);
    EXPECT_TRUE(g.framesUntil([&] { return !p.back; }, 200));
    EXPECT_NEAR(o.localScale().x, 1.0f, 0.005f);
    // No physics steps while the game is paused.
    engine::Time::setTimeScale(0.0f);
    const Vec3 held = o.localScale();
    g.frames(10);
    EXPECT_EQ(o.localScale(), held);
}

TEST_F(WorldPropsTest, ColourPulsingTextGoesDarkerThenLighter) {
    SceneObject& o = make("Sign");
    auto& text = o.addComponent<engine::TextMesh>("OPEN");
    text.color = engine::Color{0.9f, 0.5f, 0.2f, 0.5f};
    auto& c = o.addComponent<game::ColorChangeScript>();
    g.frames(1);
    // Each 0.02 s frame takes 0.016 off every channel, a rate of 0.8 a second. Alpha is forced to
    // 1 although the text started at 0.5.
    EXPECT_NEAR(text.color.r, 0.884f, 1e-5f);
    EXPECT_NEAR(text.color.b, 0.184f, 1e-5f);
    EXPECT_EQ(text.color.a, 1.0f);
    // Down until red is 0.5 below 0.9 (blue reaches 0 on the way, red does not), then up.
    EXPECT_TRUE(g.framesUntil([&] { return !c.toDown; }, 100));
    // Red needs 32 steps of 0.016 to fall by more than 0.5, from 0.9 to about 0.388, which is well
    // inside the limit of 100 frames.
    EXPECT_LT(text.color.r, 0.4f);
    EXPECT_TRUE(g.framesUntil([&] { return c.toDown; }, 100));
    // On the way up red goes on to full brightness and doesn't stop at the 0.9 it started from.
    EXPECT_GE(text.color.r, 1.0f - 1e-5f);
}

TEST_F(WorldPropsTest, MenuWheelTakesNineHundredFramesEachWay) {
    SceneObject& o = make("Wheel");
    auto& w = o.addComponent<game::MenuWheelScript>();
    g.frames(1);
    // The speed starts at 100 and changes by 1 a frame. It is 101 after the first frame and 1000
    // after 900, where the direction flips; another 900 bring it back to 100.
    EXPECT_EQ(w.currentRotationSpeed, 101.0f);
    g.frames(899);
    EXPECT_EQ(w.currentRotationSpeed, 1000.0f);
    EXPECT_FALSE(w.isSpeedIncreasing);
    g.frames(900);
    EXPECT_EQ(w.currentRotationSpeed, 100.0f);
    EXPECT_TRUE(w.isSpeedIncreasing);
    // It turns backwards about its own x axis by the speed times the frame time.
    o.setLocalRotation(engine::identityQuat());
    // The speed is raised before it is used, so this frame turns at 101 and not at 100: 101 × 0.02
    // = 2.02 degrees, backwards.
    g.frames(1);
    // A turn about x moves the up axis within the y-z plane, so the angle can be read straight
    // from its z and y.
    const Vec3 up = o.localRotation() * Vec3(0, 1, 0);
    EXPECT_NEAR(glm::degrees(std::atan2(up.z, up.y)), -101.0f * 0.02f, 1e-3f);
}

TEST_F(WorldPropsTest, WeatherVaneTurnsADegreeAFrameAboutItsOwnZ) {
    SceneObject& o = make("Vane");
    // The initial quarter turn about y separates the vane's own z axis from the world's. The 30
    // frames must add 30 degrees about z and leave y at 90.
    o.setLocalRotation(engine::eulerDegrees(0.0f, 90.0f, 0.0f));
    o.addComponent<game::WeatherVaneBlade>();
    g.frames(30);
    EXPECT_NEAR(engine::toEulerDegrees(o.localRotation()).z, 30.0f, 1e-3f);
    EXPECT_NEAR(engine::toEulerDegrees(o.localRotation()).y, 90.0f, 1e-3f);
}

TEST_F(WorldPropsTest, KnockedSignRightsItself) {
    SceneObject& o = make("Sign");
    auto& r = o.addComponent<game::RotateScript>();
    // The first frame records the upright pose as the one to return to. The sign must be knocked
    // after it, or the tilted pose would become the rest pose.
    g.frames(1);
    EXPECT_EQ(r.startRotation, Vec3(0.0f));
    o.setWorldRotation(engine::eulerDegrees(40.0f, 0.0f, -25.0f));
    g.frames(300);
    const Vec3 up = o.worldRotation() * Vec3(0, 1, 0);
    // An up.y above 0.999 means a tilt of less than about 2.6 degrees. The check covers being
    // upright and ignores which way the sign faces.
    EXPECT_GT(up.y, 0.999f);
}

TEST_F(WorldPropsTest, GarageDoorOpensForThePlayerAndClosesFromWhereItGot) {
    SceneObject& door = make("Door");
    auto& anim = door.addComponent<game::PoseAnimation>();
    anim.clipName = "Open";
    anim.length = 1.0f;
    anim.endPosition = {0, 4, 0};
    auto& d = door.addComponent<game::QAParking_Door>();
    SceneObject& car = make("Car");
    car.setTag("Player");
    auto& body = car.addComponent<engine::BoxCollider>();
    SceneObject& other = make("Crate");
    auto& crate = other.addComponent<engine::BoxCollider>();
    // The door takes its clip name from the animation in its first frame, so this has to run
    // before the triggers are used.
    g.frames(1);
    EXPECT_EQ(d.animName, "Open");

    // The crate carries no "Player" tag, so the door must stay shut for it.
    d.onTriggerEnter(crate);
    EXPECT_FALSE(anim.isPlaying());
    d.onTriggerEnter(body);
    // 25 frames are 0.5 s of a 1 s clip that rises 4 m, which puts the door at 2 m.
    g.frames(25);  // half open
    EXPECT_NEAR(door.localPosition().y, 2.0f, 1e-3f);
    d.onTriggerExit(body);
    EXPECT_LT(anim.speed(), 0.0f);
    // Closing runs the clip backwards from where it stands: 0.2 s takes off 0.8 m and leaves 1.2
    // m. Starting from the fully open end would make the door jump up first.
    g.frames(10);
    EXPECT_NEAR(door.localPosition().y, 1.2f, 1e-3f);
    // 15 of these frames are enough to cover the last 1.2 m. The rest show that the door stops
    // exactly at 0 and that playback ends.
    g.frames(20);
    EXPECT_EQ(door.localPosition().y, 0.0f);
    EXPECT_FALSE(anim.isPlaying());

    // Left once fully open (its play finished, time 0): it closes from the end.
    d.onTriggerEnter(body);
    g.frames(60);
    EXPECT_EQ(door.localPosition().y, 4.0f);
    // A finished clip reports time 0 while the door stays fully open. Reversing from that time
    // would count as already closed, so the script has to start from the clip's end.
    EXPECT_EQ(anim.normalizedTime(), 0.0f);
    d.onTriggerExit(body);
    g.frames(1);
    // One frame of closing is 0.02 × 4 = 0.08 m, so the door moves off smoothly from the top.
    EXPECT_NEAR(door.localPosition().y, 4.0f - 0.08f, 1e-3f);
}

}  // namespace
