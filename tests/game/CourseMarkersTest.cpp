// Course markers: checkpoints and their random chain of spawn points, the
// finish, job positions with their radar tags, and the marker pulse. Trigger
// entries are delivered by hand here; the physics-backed drive-through is in
// the vehicle behaviour tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/CheckpointBornPositionScript.h"
#include "game/core/CheckpointScript.h"
#include "game/core/FinishPositionScript.h"
#include "game/core/GameManager.h"
#include "game/core/GameScript.h"
#include "game/core/GameTypes.h"
#include "game/core/JobPositionScript.h"
#include "game/core/PlayerModel.h"
#include "game/core/PositionAnimationScript.h"
#include "game/core/Registry.h"
#include "game/core/TimerUtil.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Templates.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphics.h"
#include "support/GameFixture.h"

using game::CheckpointBornPositionScript;
using game::CheckpointScript;
using game::GameManager;
using game::JobPositionScript;
using engine::Vec3;

namespace {

// The numbers are the test's own choice; the fixture gives them their names. Markers tell the
// car's body from its cargo area by the layer of the collider that enters.
constexpr int kPlayer = 8;
constexpr int kTruck = 9;
constexpr const char* kCheckpointTemplate = "Test/Checkpoint";

// Notes the course events the game manager forwards.
class Recorder : public game::AbstractType {
public:
    // The game manager takes ownership of the recorder, so the results are kept in the fixture and
    // reached through these pointers.
    int* registered;
    std::vector<std::string>* events;
    Recorder(int* r, std::vector<std::string>* e) : registered(r), events(e) {}
    void registerCheckpoint() override { ++*registered; }
    void enterPositionEvent(const std::string& info) override { events->push_back(info); }
};

// Gives each test a car with two colliders, a checkpoint template and a recorder in place of the
// game type. Tests call the trigger methods with one of the colliders and step frames of 0.02 s to
// let the timed parts run.
class CourseMarkersTest : public ::testing::Test {
protected:
    CourseMarkersTest() {
        engine::Layers::setName(kPlayer, "Player");
        engine::Layers::setName(kTruck, "Truck");
        GameManager::setGameType(std::make_unique<Recorder>(&registered, &events));
        engine::Templates::add(kCheckpointTemplate, [](engine::SceneObject& root) {
            auto& box = root.addComponent<engine::BoxCollider>();
            box.isTrigger = true;
            // A second collider on a child, so a test can see that a checkpoint switches off its
            // children's colliders and not just its own.
            root.createChild("Post").addComponent<engine::BoxCollider>().isTrigger = true;
            auto& r = root.addComponent<engine::MeshRenderer>();
            // Opaque green, with channels that differ from one another, so that a fade that
            // touched more than the alpha would be noticed.
            r.setSharedMaterial(engine::makeMaterial("Gate", engine::Color{0.2f, 0.8f, 0.2f, 1.0f}));
            root.addComponent<CheckpointScript>();
        });
        car = &g.scene().createObject("Car");
        car->setLayer(kPlayer);
        body = &car->addComponent<engine::BoxCollider>();
        // The cargo area is a child of the car but has its own layer. Checkpoints and the finish
        // react to the body, job positions to this collider.
        cargo = &car->createChild("CargoArea");
        cargo->setLayer(kTruck);
        cargoArea = &cargo->addComponent<engine::BoxCollider>();
        cargoArea->isTrigger = true;
    }

    // The checkpoint has been created but has not started when this returns, so a caller can still
    // set its animation flags before the next frame. The reference is good only until the marker
    // removes itself, 2 s after an entry.
    CheckpointScript& placedCheckpoint(engine::Vec3 at) {
        engine::SceneObject* o = g->instantiate(kCheckpointTemplate, g.scene());
        o->setLocalPosition(at);
        return *o->getComponent<CheckpointScript>();
    }

    // The caller fills in the neighbours and the starter flag before the next frame, because a
    // starter spawns as it starts. The quarter turn lets the chain test see that a spawned
    // checkpoint takes over the rotation as well as the position.
    CheckpointBornPositionScript& spawnPoint(const char* name, engine::Vec3 at) {
        engine::SceneObject& o = g.scene().createObject(name);
        o.setLocalPosition(at);
        o.setLocalRotation(engine::eulerDegrees(0.0f, 90.0f, 0.0f));
        o.addComponent<engine::MeshRenderer>();
        auto& p = o.addComponent<CheckpointBornPositionScript>();
        p.checkpointPrefab = kCheckpointTemplate;
        return p;
    }

    // Lists the checkpoints in the order the scene visits its objects; the chain test relies on
    // the newer one coming second. Passed checkpoints are included until they are destroyed.
    std::vector<CheckpointScript*> liveCheckpoints() {
        std::vector<CheckpointScript*> out;
        g.scene().forEachObject([&](engine::SceneObject& o) {
            if (auto* c = o.getComponent<CheckpointScript>()) out.push_back(c);
        });
        return out;
    }

    testing_support::TestGame g;
    int registered = 0;
    std::vector<std::string> events;
    engine::SceneObject* car = nullptr;
    engine::BoxCollider* body = nullptr;
    engine::SceneObject* cargo = nullptr;
    engine::BoxCollider* cargoArea = nullptr;
};

// --- checkpoints ---

TEST_F(CourseMarkersTest, CheckpointRegistersAndBecomesTheGoalWhenItStarts) {
    CheckpointScript& first = placedCheckpoint({10.0f, 3.0f, 20.0f});
    CheckpointScript& second = placedCheckpoint({-5.0f, 4.0f, 0.0f});
    g.frames(1);
    // Both start in the same frame and both are counted, but the goal is a single value that the
    // later start overwrites: a centre at y = 4 puts it at 1.5.
    EXPECT_EQ(registered, 2);
    // The one that started last wins, 2.5 m below its centre.
    EXPECT_EQ(GameManager::instance().goalPosition, engine::Vec3(-5.0f, 1.5f, 0.0f));
    EXPECT_EQ(GameManager::instance().goalObject.get(), &second.object()) << "the goal lapses with its marker";
    EXPECT_EQ(first.thisMeshRenderer.get(), first.object().getComponent<engine::MeshRenderer>());
    EXPECT_FALSE(second.passed);
}

TEST_F(CourseMarkersTest, CheckpointCountsTheFirstEntryOnlyAndGoesAfterTwoSeconds) {
    CheckpointScript& cp = placedCheckpoint({0.0f, 0.0f, 0.0f});
    g.frames(1);
    // Turns false once the object is destroyed. The plain reference cp can't tell, and must not be
    // used after that.
    engine::Ref<engine::SceneObject> gate = &cp.object();

    cp.onTriggerEnter(*cargoArea);  // the truck layer is not the player's car
    EXPECT_TRUE(cp.object().getComponent<engine::BoxCollider>()->enabled());

    cp.onTriggerEnter(*body);
    // Its own and its children's colliders go off at once.
    EXPECT_FALSE(cp.object().getComponent<engine::BoxCollider>()->enabled());
    EXPECT_FALSE(cp.object().find("Post")->getComponent<engine::BoxCollider>()->enabled());
    // The first entry is already waiting to be counted. This one must not start a second wait, or
    // the event list would later hold two entries.
    cp.onTriggerEnter(*body);  // a second entry before it counts as passed
    EXPECT_FALSE(cp.passed);
    EXPECT_TRUE(events.empty());

    // Ten frames of 0.02 s make up the delay between the entry and the moment the checkpoint
    // counts as passed and reports.
    g.frames(10);  // 0.2 s
    EXPECT_TRUE(cp.passed);
    EXPECT_EQ(events, std::vector<std::string>{"checkpoint"});
    cp.onTriggerEnter(*body);
    g.frames(20);
    EXPECT_EQ(events.size(), 1u);
    ASSERT_TRUE(gate);
    // 10 + 20 + 70 = 100 frames, or 2 s. Time runs from the first entry, so the later ones don't
    // prolong the marker's life.
    g.frames(70);  // 2 s after the entry
    EXPECT_FALSE(gate);
}

TEST_F(CourseMarkersTest, PassedCheckpointShrinksAndFliesOrFades) {
    // Placed: flies, fades only when set. Spawned: fades and stays put.
    struct Case {
        const char* what;
        bool fly, fade;
    };
    const Case cases[] = {{"placed", true, false}, {"placed, fading", true, true}, {"spawned", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CheckpointScript& cp = placedCheckpoint({4.0f, 2.0f, 0.0f});
        cp.flyAnimation = c.fly;
        cp.fadeAnimation = c.fade;
        g.frames(1);
        cp.onTriggerEnter(*body);
        // The delay is pinned to the frame: not passed after nine, passed after the tenth. The
        // animation then begins on the frame after that.
        g.frames(9);
        ASSERT_FALSE(cp.passed);
        g.frames(1);
        ASSERT_TRUE(cp.passed);
        // Taken once the checkpoint has passed, so the next frame shows exactly one step of the
        // animation: 0.93 of the scale and, when flying, 0.7 to the left and 0.7 up.
        const engine::Vec3 p0 = cp.object().localPosition();
        const engine::Vec3 s0 = cp.object().localScale();
        g.frames(1);
        EXPECT_NEAR(cp.object().localScale().x, s0.x * 0.93f, 1e-5f);
        const engine::Vec3 moved = cp.object().localPosition() - p0;
        if (c.fly) {
            EXPECT_NEAR(moved.x, -0.7f, 1e-5f);
            EXPECT_NEAR(moved.y, 0.7f, 1e-5f);
        } else {
            EXPECT_EQ(moved, engine::Vec3(0.0f));
        }
        const engine::Material* m = cp.thisMeshRenderer->drawnMaterial();
        if (c.fade) {
            // The colour keeps its red, green and blue while the alpha falls to 0 and stays there.
            EXPECT_FLOAT_EQ(m->color.a, 0.95f);
            // At 0.05 a frame the alpha needs 20 frames to reach 0, so 40 more also show that it
            // doesn't go below. The marker still exists here, about 51 frames into its 100.
            g.frames(40);
            m = cp.thisMeshRenderer->drawnMaterial();
            EXPECT_EQ(m->color.a, 0.0f);
            EXPECT_FLOAT_EQ(m->color.r, 0.2f);
            EXPECT_FLOAT_EQ(m->color.g, 0.8f);
            EXPECT_FLOAT_EQ(m->color.b, 0.2f);
        } else {
            EXPECT_EQ(m->color.a, 1.0f);
        }
        // Runs past the 2 s after which the marker is destroyed, so the next case starts without
        // it.
        g.frames(100);
    }
}

TEST_F(CourseMarkersTest, FadingCheckpointLosesAFiftiethOfAlphaPerFrame) {
    CheckpointScript& cp = placedCheckpoint({0.0f, 0.0f, 0.0f});
    cp.fadeAnimation = true;
    g.frames(1);
    // Setting the flag directly skips the trigger and its delay: the fade depends on this flag
    // alone. One frame then takes the alpha from 1 to 0.95.
    cp.passed = true;
    g.frames(1);
    const engine::Color c = cp.thisMeshRenderer->drawnMaterial()->color;
    EXPECT_FLOAT_EQ(c.a, 0.95f);
    EXPECT_EQ((engine::Color{c.r, c.g, c.b, 1.0f}), (engine::Color{0.2f, 0.8f, 0.2f, 1.0f}));
}

// --- the random chain ---

TEST_F(CourseMarkersTest, StarterSpawnsAFadingCheckpointAtANeighbourAndPassingItSpawnsTheNext) {
    CheckpointBornPositionScript& starter = spawnPoint("Starter", {0, 0, 0});
    CheckpointBornPositionScript& a = spawnPoint("A", {50, 1, 0});
    CheckpointBornPositionScript& b = spawnPoint("B", {0, 2, 80});
    starter.isStarter = true;
    // Every point gets exactly one neighbour, so the random pick has one possible result: the
    // starter leads to A, A to B, and B back to A.
    starter.nearPositions = {&a.object()};
    a.nearPositions = {&b.object()};
    b.nearPositions = {&a.object()};
    g.frames(1);

    // Each spawn point's own marker mesh is hidden.
    EXPECT_FALSE(starter.object().getComponent<engine::MeshRenderer>()->enabled());
    std::vector<CheckpointScript*> live = liveCheckpoints();
    ASSERT_EQ(live.size(), 1u);
    CheckpointScript* first = live[0];
    // The checkpoint remembers the point it stands at, not the one that asked for it. Passing it
    // makes that point, here A, choose the next neighbour.
    EXPECT_EQ(first->parentPosition.get(), &a);
    EXPECT_EQ(first->object().worldPosition(), a.object().worldPosition());
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1 instead of the four components.
    EXPECT_LT(1.0f - std::abs(glm::dot(first->object().worldRotation(), a.object().worldRotation())), 1e-6f);
    EXPECT_FALSE(first->flyAnimation);
    EXPECT_TRUE(first->fadeAnimation);

    // The spawned checkpoint needs a frame of its own to start before it can take an entry.
    g.frames(1);
    first->onTriggerEnter(*body);
    g.frames(10);
    // The next one stands at A's only neighbour.
    live = liveCheckpoints();
    // The passed checkpoint is still shrinking and remains for 2 s, so two are present. Passing it
    // spawned only one more.
    ASSERT_EQ(live.size(), 2u);
    EXPECT_EQ(live[1]->parentPosition.get(), &b);
    EXPECT_EQ(live[1]->object().worldPosition(), b.object().worldPosition());
    EXPECT_EQ(events, std::vector<std::string>{"checkpoint"});
    g.frames(1);  // the new one starts
    EXPECT_EQ(registered, 2);
    // B stands at y = 2, so the goal lies at y = -0.5.
    EXPECT_EQ(GameManager::instance().goalPosition, b.object().worldPosition() - Vec3(0.0f, 2.5f, 0.0f));
}

TEST_F(CourseMarkersTest, SpawnPointPicksNeighboursUniformly) {
    CheckpointBornPositionScript& hub = spawnPoint("Hub", {0, 0, 0});
    std::vector<CheckpointBornPositionScript*> spokes;
    // The spokes share one place, since the checkpoints are told apart by their parent point and
    // not by position.
    for (const char* name : {"N0", "N1", "N2"}) spokes.push_back(&spawnPoint(name, {0, 0, 0}));
    for (auto* s : spokes) hub.nearPositions.emplace_back(&s->object());
    // A fixed seed makes the counts the same on each run.
    engine::Random::seed(7);
    // Counts the checkpoints each spoke spawned.
    std::vector<int> picks(3, 0);
    // No frame runs in between, so none of the 300 checkpoints starts or disappears before they
    // are counted.
    for (int i = 0; i < 300; ++i) hub.sendBornCommandToRandomNearBornPosition();
    for (CheckpointScript* c : liveCheckpoints()) {
        for (size_t k = 0; k < spokes.size(); ++k)
            if (c->parentPosition.get() == spokes[k]) ++picks[k];
    }
    for (int n : picks) {
        // An even pick gives about 100 each with a standard deviation near 8, so limits 30 away
        // leave room for chance but catch a neighbour that is skipped or favoured.
        EXPECT_GT(n, 70);
        EXPECT_LT(n, 130);
    }
}

TEST_F(CourseMarkersTest, ChainEndsAtASpawnPointWithNoLiveNeighbour) {
    CheckpointBornPositionScript& lonely = spawnPoint("Lonely", {0, 0, 0});
    // With an empty list the call must simply return.
    lonely.sendBornCommandToRandomNearBornPosition();
    CheckpointBornPositionScript& gone = spawnPoint("Gone", {0, 0, 0});
    lonely.nearPositions = {&gone.object()};
    // The list still has an entry, but its object is gone after the frame below. The pick has to
    // leave it out, here when asked through the passed event.
    g->destroy(&gone.object());
    g.frames(1);
    lonely.checkPointPassedEvent();
    // A template that is not there spawns nothing either.
    CheckpointBornPositionScript& broken = spawnPoint("Broken", {0, 0, 0});
    broken.checkpointPrefab = "Test/NoSuchCheckpoint";
    broken.doBorn();
    EXPECT_TRUE(liveCheckpoints().empty());
}

TEST_F(CourseMarkersTest, DoBornIsAMessage) {
    CheckpointBornPositionScript& p = spawnPoint("P", {3, 0, 3});
    // Found by its text name, so renaming the method without the message would break callers that
    // send it. The result tells whether anyone handled the message, and the checkpoint is there
    // without waiting for a frame.
    EXPECT_TRUE(p.object().sendMessage("doBorn"));
    EXPECT_FALSE(p.object().sendMessage("somethingElse"));
    EXPECT_EQ(liveCheckpoints().size(), 1u);
}

// --- the finish ---

TEST_F(CourseMarkersTest, FinishIsTheGoalAndReportsEveryEntryOfThePlayer) {
    engine::SceneObject& o = g.scene().createObject("Finish");
    o.setLocalPosition({100.0f, 5.0f, -20.0f});
    auto& finish = o.addComponent<game::FinishPositionScript>();
    g.frames(1);
    // The same 2.5 m below the centre as for checkpoints: 5 becomes 2.5.
    EXPECT_EQ(GameManager::instance().goalPosition, engine::Vec3(100.0f, 2.5f, -20.0f));
    EXPECT_EQ(GameManager::instance().goalObject.get(), &o);
    // Unlike a checkpoint, the finish keeps no passed state and switches nothing off, so the
    // body's two entries give two reports, with no delay. The cargo area's entry between them is
    // ignored.
    finish.onTriggerEnter(*body);
    finish.onTriggerEnter(*cargoArea);
    finish.onTriggerEnter(*body);
    EXPECT_EQ(events, (std::vector<std::string>{"finish", "finish"}));
}

// --- job positions ---

class JobPositionTest : public CourseMarkersTest {
protected:
    // Builds the canvas pages that the game script needs, with the panel closed, and then three
    // depots. The frame at the end lets the depots start and enter themselves in the game
    // manager's list in the order they were made.
    JobPositionTest() {
        engine::Scene& scene = g.scene();
        engine::SceneObject& canvas = scene.createObject("GameCanvas");
        engine::SceneObject* page = &canvas.createChild("UIPage");
        panel = &canvas.createChild("EnterJobPositionPage");
        info = &panel->createChild("InfoText").addComponent<engine::UiText>();
        panel->setActive(false);
        engine::SceneObject* contract = &canvas.createChild("ContractPage");
        contract->setActive(false);
        auto& gs = scene.createObject("GameScript").addComponent<game::GameScript>();
        gs.UIPage = page;
        gs.enterJobPositionPage = panel;
        gs.contractPage = contract;
        gs.infoText = info;
        depotA = &depot("DepotA");
        depotB = &depot("DepotB");
        depotC = &depot("DepotC");
        g.frames(1);
    }
    JobPositionScript& depot(const char* name) {
        engine::SceneObject& o = g.scene().createObject(name);
        o.setTag(JobPositionScript::kActiveTag);
        return o.addComponent<JobPositionScript>();
    }
    // Sets the money to a known 1000 before the job starts, so a reward can be checked as a sum.
    // The assertion leaves only this helper when it fails; the calling test goes on.
    void takeJobTo(JobPositionScript& destination, std::int32_t reward = 100) {
        JobPositionScript::Job job;
        job.title = "Barrels";
        job.reward = reward;
        job.destination = &destination.object();
        game::PlayerModel::instance().setMoney(1000);
        ASSERT_TRUE(GameManager::instance().startJob(job));
    }
    std::string tag(JobPositionScript* p) const { return p->object().tag(); }

    engine::SceneObject* panel = nullptr;
    engine::UiText* info = nullptr;
    JobPositionScript* depotA = nullptr;
    JobPositionScript* depotB = nullptr;
    JobPositionScript* depotC = nullptr;
};

TEST_F(JobPositionTest, DepotsListThemselvesWithTheGameManager) {
    // A reference to the manager's own list, so the later checks see its changes without fetching
    // it again.
    const auto& list = GameManager::instance().jobPositions;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].get(), depotA);
    EXPECT_EQ(list[2].get(), depotC);
    // Depots that are gone leave the list when the next one starts.
    g->destroy(&depotA->object());
    g.frames(1);
    depot("DepotD");
    g.frames(1);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].get(), depotB);
}

TEST_F(JobPositionTest, WhileAJobRunsOtherDepotsBlinkOnceASecondAndTheDestinationStaysActive) {
    const std::string on = JobPositionScript::kActiveTag;
    const std::string off = JobPositionScript::kInactiveTag;
    takeJobTo(*depotB);
    std::vector<std::string> a, b, c;
    for (int second = 0; second < 4; ++second) {
        // Fifty frames of 0.02 s are one second, so the tags are sampled once per blink. A and C
        // change in step, starting with off.
        g.frames(50);
        a.push_back(tag(depotA));
        b.push_back(tag(depotB));
        c.push_back(tag(depotC));
    }
    EXPECT_EQ(a, (std::vector<std::string>{off, on, off, on}));
    EXPECT_EQ(c, a);
    EXPECT_EQ(b, (std::vector<std::string>{on, on, on, on}));

    // While inactive the truck is not noticed.
    g.frames(50);
    ASSERT_EQ(tag(depotA), off);
    // Clears the running job by hand while A is still inactive. Otherwise the job would already be
    // a reason to ignore the truck, and the check wouldn't show that the tag alone keeps it out.
    GameManager::instance().isJobStarted = false;
    depotA->onTriggerEnter(*cargoArea);
    EXPECT_FALSE(panel->activeSelf());

    GameManager::instance().breakJob();
    g.frames(50);
    // Two samples a second apart, because a depot that was still blinking would be off in one of
    // them.
    EXPECT_EQ(tag(depotA), on);
    g.frames(50);
    EXPECT_EQ(tag(depotA), on);
}

TEST_F(JobPositionTest, DestinationStillMatchesByNameAfterItsWorldWasReloaded) {
    takeJobTo(*depotB);
    // The job's reference to its destination lapses with the object. The depot made below is a new
    // object that shares only the name.
    g->destroy(&depotB->object());
    g.frames(1);
    JobPositionScript& again = depot("DepotB");
    g.frames(100);
    EXPECT_EQ(tag(&again), JobPositionScript::kActiveTag);
}

TEST_F(JobPositionTest, TruckEnteringAnActiveDepotIsInvitedAndLeavingClosesThePanel) {
    depotA->onTriggerEnter(*body);  // the car's body is not the truck's cargo area
    EXPECT_FALSE(panel->activeSelf());
    depotA->onTriggerEnter(*cargoArea);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(info->text(), "Buy goods, transport\nthings and earn money!");
    EXPECT_EQ(GameManager::instance().currentJobPosition.get(), depotA);

    // Stops game time as the open panel does, so that leaving can be seen to start it again. The
    // body's exit must neither close the panel nor resume time.
    game::TimerUtil::pause(game::TimeHolder::JobPanel);
    depotA->onTriggerExit(*body);
    EXPECT_TRUE(panel->activeSelf());
    depotA->onTriggerExit(*cargoArea);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    // Leaving with no panel open still lets game time run.
    game::TimerUtil::pause(game::TimeHolder::JobPanel);
    depotB->onTriggerExit(*cargoArea);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(JobPositionTest, TruckAtTheDestinationDeliversTheJob) {
    takeJobTo(*depotB, 250);
    depotC->onTriggerEnter(*cargoArea);  // another depot: nothing
    EXPECT_FALSE(panel->activeSelf());
    depotB->onTriggerEnter(*cargoArea);
    EXPECT_TRUE(panel->activeSelf());
    // The text, the money and the stopped clock all follow from this one entry: 1000 + 250 = 1250,
    // with time held at 0 while the panel is open.
    EXPECT_EQ(info->text(), "COMPLETED!!! \n+250$");
    EXPECT_EQ(game::PlayerModel::instance().money(), 1250);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

// --- the marker pulse ---

TEST_F(CourseMarkersTest, MarkerPulsesOnlyWithTheCarWithinAHundredMetres) {
    engine::SceneObject& o = g.scene().createObject("Marker");
    o.setLocalPosition({0.0f, 0.0f, 0.0f});
    o.setLocalScale(engine::Vec3(2.0f));
    auto& pulse = o.addComponent<game::PositionAnimationScript>();
    // Just beyond the limit of 100 m, so 20 frames must leave the scale alone. The start scale is
    // recorded all the same, and the pulse later returns to it.
    game::Registry::vehicleCurrentPosition = {100.5f, 0.0f, 0.0f};
    g.frames(20);
    EXPECT_EQ(o.localScale(), engine::Vec3(2.0f));
    EXPECT_EQ(pulse.startScale, engine::Vec3(2.0f));

    game::Registry::vehicleCurrentPosition = {99.0f, 0.0f, 0.0f};
    g.frames(1);
    // 2 + 0.1 * (2.5 - 2) = 2.05.
    EXPECT_NEAR(o.localScale().x, 2.05f, 1e-5f);  // a tenth of the way to 2.5
    // Grows to within 0.05 of 2.5, shrinks back to within 0.05 of 2, and again.
    float largest = 0.0f;
    int turns = 0;
    bool wasBack = pulse.back;
    // Each frame closes a tenth of the remaining gap, so going from 0.5 to 0.05 takes about 22
    // frames. The 200 frames hold about nine turns, well over the four asked for.
    for (int i = 0; i < 200; ++i) {
        g.frames(1);
        largest = std::max(largest, o.localScale().x);
        // The flag flips at each end of the pulse, so counting its changes counts the turns.
        if (pulse.back != wasBack) ++turns;
        wasBack = pulse.back;
        // Covering only part of the gap each frame, the scale nears both ends but never passes
        // them.
        EXPECT_GT(o.localScale().x, 1.999f);
        EXPECT_LT(o.localScale().x, 2.5f);
    }
    EXPECT_GT(largest, 2.45f);
    EXPECT_GE(turns, 4);
}

}  // namespace
