// The world streamer of the driving scene and the gates between worlds, in
// a small driving scene made in code (the controller, the HUD, the camera
// and a plain test car) with small worlds beside it:
//   "alpha"  at x = 1000: ground, a start position, a gate to "beta";
//   "beta"   at x = 2000: the same, its gate back to "alpha";
//   "barren" at x = 3000: ground and nothing else.
// The first start streams in the real "demo".
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "content/Content.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerModel.h"
#include "game/core/Registry.h"
#include "game/core/TimerUtil.h"
#include "game/hud/ReadyPanelScript.h"
#include "game/scenes/AdditiveSceneLoader.h"
#include "game/scenes/AdditiveSceneManager.h"
#include "game/world/StartPosition.h"
#include "platform/log/Trace.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Engine.h"
#include "platform/time/Time.h"
#include "support/DrivingSceneFixture.h"

namespace {

using engine::SceneObject;
using engine::Vec3;
using game::AdditiveSceneLoader;
using game::AdditiveSceneManager;

// A world of flat ground around x; its start position faces east (heading 90).
void smallWorld(engine::Scene& s, float x, bool withStart, const char* gateTo, const char* self) {
    SceneObject& ground = s.createObject("Ground");
    ground.setLocalPosition({x, -0.5f, 0.0f});
    ground.addComponent<engine::BoxCollider>().size = {200.0f, 1.0f, 200.0f};
    if (withStart) {
        SceneObject& start = s.createObject("StartPosition");
        start.setTag("StartPosition");
        start.setLocalPosition({x, 0.0f, -20.0f});
        start.setLocalRotation(engine::eulerDegrees(0.0f, 90.0f, 0.0f));
        start.addComponent<game::StartPosition>();
    }
    if (gateTo) {
        SceneObject& gate = s.createObject("Gate");
        gate.setLocalPosition({x, 0.0f, 40.0f});
        auto& volume = gate.addComponent<engine::BoxCollider>();
        volume.isTrigger = true;
        volume.size = {10.0f, 5.0f, 2.0f};
        volume.center = {0.0f, 2.5f, 0.0f};
        auto& loader = gate.addComponent<AdditiveSceneLoader>();
        loader.sceneToLoad = gateTo;
        loader.scenesToUnload = {self};
    }
}

void registerSmallWorlds() {
    engine::SceneRegistry::add("alpha", [](engine::Scene& s) { smallWorld(s, 1000.0f, true, "beta", "alpha"); });
    engine::SceneRegistry::add("beta", [](engine::Scene& s) { smallWorld(s, 2000.0f, true, "alpha", "beta"); });
    engine::SceneRegistry::add("barren", [](engine::Scene& s) { smallWorld(s, 3000.0f, false, nullptr, nullptr); });
}

// The driving scene with its streamer, the player's car standing in the
// world the profile names (the worlds above unless a test says otherwise).
struct Drive {
    explicit Drive(const std::string& world = "alpha", bool withContent = false) {
        if (withContent) content::registerContent();
        registerSmallWorlds();
        d = std::make_unique<testing_support::DrivingScene>();
        if (!world.empty()) {
            game::PlayerModel::instance().setFirstRace(false);
            game::GameManager::instance().choosedSceneName = world;
        }
        d->scene().createObject("AdditiveSceneManager").addComponent<AdditiveSceneManager>();
    }
    ~Drive() { game::ReadyPanelScript::canCount = false; }

    // Frames until the car stands in the streamed world, then game time runs
    // (as the countdown would let it) and the car is tagged as the player's.
    void untilPlaced() {
        ASSERT_TRUE(d->g.framesUntil([&] { return d->gs->vehiclePlaced(); }, 200));
        game::TimerUtil::release(game::TimeHolder::Countdown);
        car().setTag("Player");
        d->frames(2);
    }
    SceneObject& car() { return d->car()->object(); }
    AdditiveSceneLoader& gate(const char* world) {
        SceneObject* g = d->g->scenes().getSceneByName(world)->find("Gate");
        return *g->getComponent<AdditiveSceneLoader>();
    }
    // The car into the gate's opening.
    void driveInto(const AdditiveSceneLoader& g) {
        car().setWorldPosition(g.object().worldPosition() + Vec3(0.0f, 0.6f, 0.0f));
        if (engine::Rigidbody* body = d->car()->rigidbody()) body->setVelocity(Vec3(0.0f, 0.0f, 5.0f));
    }
    bool loaded(const char* world) { return d->g->scenes().isLoaded(world); }
    engine::Vec3 bottom() { return car().findDescendant("bottom")->worldPosition(); }
    // Frames of real time, whatever the time scale.
    void seconds(float s) { d->frames(static_cast<int>(s / 0.02f)); }

    std::unique_ptr<testing_support::DrivingScene> d;
};

std::vector<std::string> logLines(const engine::TraceRecorder& trace) {
    std::vector<std::string> out;
    for (const auto& e : trace.ofType("log")) out.push_back(e["text"].get<std::string>());
    return out;
}

bool inOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
    auto at = lines.begin();
    for (const std::string& want : expected) {
        at = std::find(at, lines.end(), want);
        if (at == lines.end()) return false;
        ++at;
    }
    return true;
}

std::vector<std::string> sceneEvents(const engine::TraceRecorder& trace) {
    std::vector<std::string> out;
    for (const auto& e : trace.ofType("scene")) out.push_back(e["action"].get<std::string>() + " " + e["name"].get<std::string>());
    return out;
}

TEST(Streamer, FirstStartStreamsInDemoAndLetsTheCountdownBegin) {
    engine::TraceRecorder trace;
    Drive drive("", /*withContent=*/true);
    ASSERT_TRUE(game::PlayerModel::instance().isFirstRace());
    ASSERT_TRUE(drive.d->g.framesUntil([] { return game::ReadyPanelScript::canCount; }, 100));
    EXPECT_EQ(AdditiveSceneManager::instance, drive.d->scene().find("AdditiveSceneManager")->getComponent<AdditiveSceneManager>());
    EXPECT_EQ(AdditiveSceneManager::worldSceneName, "demo");
    EXPECT_EQ(game::GameManager::instance().currentSceneName, "demo");
    EXPECT_FALSE(game::PlayerModel::instance().isFirstRace());
    EXPECT_TRUE(inOrder(sceneEvents(trace), {"load demo", "active demo"}));
    EXPECT_EQ(drive.d->g->scenes().activeScene()->name(), "demo");
    // The world's start position takes the car.
    drive.untilPlaced();
    EXPECT_LT(glm::length(drive.bottom() - drive.d->g->findObjectWithTag("StartPosition")->worldPosition()), 0.05f);
}

TEST(Streamer, AWorldThatCannotBeLoadedIsSaidAndTheLoadingScreenOffersTheWayBack) {
    engine::TraceRecorder trace;
    Drive drive("atlantis");
    drive.seconds(1.0f);
    const std::vector<std::string> lines = logLines(trace);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("cannot stream in its world \"atlantis\"") != std::string::npos;
    }));
    EXPECT_FALSE(game::ReadyPanelScript::canCount);
    EXPECT_TRUE(drive.d->hud->loadingPanel->activeInHierarchy());
    EXPECT_FALSE(drive.d->hud->loadingRescue->activeInHierarchy());
    drive.seconds(9.5f);
    EXPECT_TRUE(drive.d->hud->loadingRescue->activeInHierarchy());
}

// A restart reloads the driving scene: the streamer going with the old one
// stores the car's pose under the world the run began in, even after a gate
// took the car on to another world, and the new one streams that world in again.
TEST(Streamer, SavesThePoseUnderTheStartingWorldWhenTheDrivingSceneEnds) {
    Drive drive("alpha");
    drive.untilPlaced();
    drive.driveInto(drive.gate("alpha"));
    ASSERT_TRUE(drive.d->g.framesUntil([&] { return drive.loaded("beta") && !drive.loaded("alpha"); }, 50));
    drive.d->frames(5);
    const Vec3 pose = game::Registry::vehicleCurrentPosition;
    ASSERT_GT(pose.x, 1900.0f) << "the car is in beta";
    const engine::Quat turn = game::Registry::vehicleCurrentRotation;

    drive.d->g->scenes().loadScene("drive");  // what the pause menu's Restart does, at once
    drive.d->frames(1);
    // (The car was still settling on its wheels in the last frame.)
    using engine::Prefs;
    EXPECT_NEAR(Prefs::getFloat("alphapos_x"), pose.x, 0.05f);
    EXPECT_NEAR(Prefs::getFloat("alphapos_y"), pose.y, 0.05f);
    EXPECT_NEAR(Prefs::getFloat("alphapos_z"), pose.z, 0.05f);
    EXPECT_NEAR(Prefs::getFloat("alpharot_w"), turn.w, 0.01f);
    EXPECT_FALSE(Prefs::hasKey("betapos_x"));
    EXPECT_EQ(game::GameManager::instance().currentSceneName, "alpha");
    // The new driving scene's streamer (the old one is gone) brings "alpha" back.
    drive.d->scene().createObject("AdditiveSceneManager").addComponent<AdditiveSceneManager>();
    EXPECT_TRUE(drive.d->g.framesUntil([&] { return drive.loaded("alpha"); }, 50));
}

TEST(Gate, TakesTheCarToTheStartOfTheNextWorld) {
    Drive drive("alpha");
    drive.untilPlaced();
    engine::TraceRecorder trace;
    AdditiveSceneLoader& gate = drive.gate("alpha");
    drive.driveInto(gate);
    ASSERT_TRUE(drive.d->g.framesUntil([&] { return gate.isLoading; }, 10));
    // Behind the loading screen, in paused game time.
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(drive.d->hud->loadingPanel->activeInHierarchy());
    ASSERT_TRUE(drive.d->g.framesUntil([&] { return drive.loaded("beta") && !drive.loaded("alpha"); }, 50));

    EXPECT_TRUE(inOrder(logLines(trace), {"First Gate", "Ontrigger Start Transfer", "<color=green>new scene loaded</color>",
                                          "<color=green>start position found</color>",
                                          "<color=green>start position found</color>2",
                                          "<color=green>old scene unloaded</color>", "<color=green>transfer done</color>"}));
    EXPECT_EQ(sceneEvents(trace), (std::vector<std::string>{"load beta", "active beta", "unload alpha"}));
    const auto scales = trace.ofType("timescale");
    ASSERT_GE(scales.size(), 2u);
    EXPECT_EQ(scales.front()["value"], 0.0);
    EXPECT_EQ(scales.back()["value"], 1.0);
    EXPECT_FALSE(drive.d->hud->loadingPanel->activeInHierarchy());
    EXPECT_TRUE(drive.d->camera->object().activeInHierarchy());
    EXPECT_EQ(game::GameManager::instance().currentSceneName, "alpha");

    // Its bottom point on beta's start position, turned as it is; alpha's gate went with alpha.
    const SceneObject* start = drive.d->g->scenes().getSceneByName("beta")->find("StartPosition");
    EXPECT_LT(glm::length(drive.bottom() - start->worldPosition()), 0.3f);
    EXPECT_GT(glm::dot(drive.car().forward(), start->forward()), 0.99f);
    EXPECT_LT(glm::length(drive.d->car()->rigidbody()->velocity()), 1.0f);
}

TEST(Gate, SecondEntryDuringATransferStartsNoOtherAndStrangersAreIgnored) {
    Drive drive("alpha");
    drive.untilPlaced();
    engine::TraceRecorder trace;
    AdditiveSceneLoader& gate = drive.gate("alpha");
    // Something that is not the player's: nothing happens.
    SceneObject& crate = drive.d->scene().createObject("Crate");
    engine::Collider& crateBox = crate.addComponent<engine::BoxCollider>();
    gate.onTriggerEnter(crateBox);
    EXPECT_TRUE(logLines(trace).empty());
    EXPECT_FALSE(gate.isLoading);

    engine::Collider& body = *drive.car().getComponentInChildren<engine::Collider>();
    gate.onTriggerEnter(body);
    drive.d->frames(1);
    gate.onTriggerEnter(body);  // the load is still on its way
    ASSERT_TRUE(drive.d->g.framesUntil([&] { return !gate.isLoading; }, 50));
    const std::vector<std::string> lines = logLines(trace);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "First Gate"), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Ontrigger Start Transfer"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "<color=green>transfer done</color>"), 1);
    EXPECT_EQ(trace.count("scene", "name", "beta"), 2);  // loaded once, made active once
}

TEST(Gate, WithNothingToUnloadSaysSoAndStillCompletes) {
    Drive drive("alpha");
    drive.untilPlaced();
    engine::TraceRecorder trace;
    AdditiveSceneLoader& gate = drive.gate("alpha");
    gate.scenesToUnload.clear();
    drive.driveInto(gate);
    ASSERT_TRUE(drive.d->g.framesUntil([&] { return drive.loaded("beta"); }, 20));
    drive.d->frames(5);
    const auto logs = trace.ofType("log");
    const auto complaint = std::find_if(logs.begin(), logs.end(),
                                        [](const auto& e) { return e["text"] == "Please add scene names to unload"; });
    ASSERT_NE(complaint, logs.end());
    EXPECT_EQ((*complaint)["level"], "error");
    EXPECT_TRUE(inOrder(logLines(trace), {"Please add scene names to unload", "<color=green>transfer done</color>"}));
    EXPECT_TRUE(drive.loaded("alpha"));
    EXPECT_FALSE(gate.isLoading);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_GT(drive.car().worldPosition().x, 1900.0f);
}

// A gate to a world that does not exist, or to one without a start
// position: the car stays where it was, nothing is unloaded, the log says
// why, and the loading screen offers the way back after its time-out.
struct BadTarget {
    const char* world;
    const char* complaint;
};

void PrintTo(const BadTarget& t, std::ostream* os) { *os << t.world; }

class GateToNowhere : public ::testing::TestWithParam<BadTarget> {};

TEST_P(GateToNowhere, KeepsTheCarAndTheLoadingScreenOffersTheWayBack) {
    Drive drive("alpha");
    drive.untilPlaced();
    engine::TraceRecorder trace;
    AdditiveSceneLoader& gate = drive.gate("alpha");
    gate.sceneToLoad = GetParam().world;
    drive.driveInto(gate);
    ASSERT_TRUE(drive.d->g.framesUntil([&] { return gate.isLoading; }, 10));
    const Vec3 before = drive.car().worldPosition();
    drive.seconds(9.0f);
    EXPECT_TRUE(drive.d->hud->loadingPanel->activeInHierarchy());
    EXPECT_FALSE(drive.d->hud->loadingRescue->activeInHierarchy());
    drive.seconds(2.0f);
    EXPECT_TRUE(drive.d->hud->loadingRescue->activeInHierarchy());

    const std::vector<std::string> lines = logLines(trace);
    const std::string complaint = GetParam().complaint;
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find("gate \"Gate\"") != std::string::npos && l.find(complaint) != std::string::npos;
    })) << complaint;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "<color=green>transfer done</color>"), 0);
    EXPECT_LT(glm::length(drive.car().worldPosition() - before), 0.01f);
    EXPECT_TRUE(drive.loaded("alpha"));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(gate.isLoading);  // a second entry starts nothing more
}

INSTANTIATE_TEST_SUITE_P(Targets, GateToNowhere,
                         ::testing::Values(BadTarget{"nowhere", "cannot be loaded"},
                                           BadTarget{"barren", "has no start position"}),
                         [](const ::testing::TestParamInfo<BadTarget>& param) { return std::string(param.param.world); });

// Of the start positions about, the one of the world being loaded, its name
// matched without regard to letter case; the last of several; else the first.
TEST(Gate, ChoosesTheStartPositionOfTheWorldItLoads) {
    testing_support::TestGame g;
    registerSmallWorlds();
    engine::SceneRegistry::add("twostarts", [](engine::Scene& s) {
        smallWorld(s, 4000.0f, true, nullptr, nullptr);
        s.createObject("StartPosition").setTag("StartPosition");
    });
    for (const char* world : {"alpha", "twostarts"}) g->scenes().loadSceneNow(world, engine::LoadMode::Additive);
    SceneObject* inAlpha = g->scenes().getSceneByName("alpha")->find("StartPosition");
    std::vector<SceneObject*> inTwo;
    for (SceneObject* root : g->scenes().getSceneByName("twostarts")->roots())
        if (root->name() == "StartPosition") inTwo.push_back(root);
    ASSERT_EQ(inTwo.size(), 2u);
    const std::vector<SceneObject*> found{inAlpha, inTwo[0], inTwo[1]};

    const struct {
        const char* scene;
        SceneObject* expected;
    } cases[] = {{"twostarts", inTwo[1]}, {"TwoStarts", inTwo[1]}, {"ALPHA", inAlpha}, {"gamma", inAlpha}, {"alph", inAlpha}};
    for (const auto& c : cases) EXPECT_EQ(AdditiveSceneLoader::chooseStartPosition(found, c.scene), c.expected) << c.scene;
    EXPECT_EQ(AdditiveSceneLoader::chooseStartPosition({}, "alpha"), nullptr);
}

}  // namespace
