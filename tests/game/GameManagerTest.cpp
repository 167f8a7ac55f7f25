/*
 * Drives the game manager through waking, winning, dying, delivery jobs and game-mode events, and
 * checks the pause clock and timer it depends on. Most tests share a fixture that builds a small
 * scene, fires an event as the game would, and then reads the manager's fields, the panels, the
 * time scale, the preference store and a recorder of traced sounds, logs and analytics. The
 * manager, player and registry are process-wide state, so a test that needs several fresh games
 * restarts the process for each case and must fetch the singletons again afterwards. Money, job
 * record and time holds carry over between steps of a test, so the order of its calls matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/FailedPurchase.h"
#include "game/core/GameManager.h"
#include "game/core/GameScript.h"
#include "game/core/GameTypes.h"
#include "game/core/JobPositionScript.h"
#include "game/core/PlayerModel.h"
#include "game/core/Registry.h"
#include "game/core/TimerUtil.h"
#include "game/services/RateUsUtil.h"
#include "game/services/SoundEffects.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Trace.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphics.h"
#include "support/GameFixture.h"

using game::AbstractType;
using game::Enums;
using game::GameManager;
using game::GameScript;
using game::ItemType;
using game::JobPositionScript;
using game::PlayerModel;
using game::Registry;
using game::TimerUtil;

namespace {

// Compared whole, line break included. The job panel shows it whenever a stop at a depot is not a
// delivery.
const std::string kInvitation = "Buy goods, transport\nthings and earn money!";

// Sets up one game per test. The scene pointers stay null until buildJobScene() runs, so a test
// that uses them has to call it first, and again after a process restart.
class GameManagerTest : public ::testing::Test {
protected:
    // The sound-effects player with the clips the manager plays, named after their fields.
    void addSounds() {
        engine::SceneObject& o = g.scene().createObject("SoundEffects");
        o.addComponent<engine::AudioSource>();
        auto& s = o.addComponent<game::SoundEffects>();
        s.deathSound = engine::makeClip("deathSound");
        s.winSound = engine::makeClip("winSound");
        s.checkPointSound = engine::makeClip("checkPointSound");
    }

    // The driving scene's controller with its job panels, as the game scene lays them
    // out, and two job positions far apart.
    void buildJobScene() {
        // Job tests get the sound player from here and do not call addSounds() themselves.
        addSounds();
        engine::Scene& scene = g.scene();
        engine::SceneObject& canvas = scene.createObject("GameCanvas");
        hud = &canvas.createChild("UIPage");
        panel = &canvas.createChild("EnterJobPositionPage");
        info = &panel->createChild("InfoText").addComponent<engine::UiText>();
        // Both panels start hidden, so a later activeSelf() of true proves that the code under
        // test opened them.
        panel->setActive(false);
        contract = &canvas.createChild("ContractPage");
        contract->setActive(false);

        gs = &scene.createObject("GameScript").addComponent<GameScript>();
        // The references are set by hand once the component exists, so nothing that opens or
        // closes a panel may run before these four lines.
        gs->UIPage = hud;
        gs->enterJobPositionPage = panel;
        gs->contractPage = contract;
        gs->infoText = info;

        engine::SceneObject& a = scene.createObject("DepotA");
        a.setLocalPosition({10.0f, 0.0f, 0.0f});
        depotA = &a.addComponent<JobPositionScript>();
        engine::SceneObject& b = scene.createObject("DepotB");
        // No coordinate of this depot is zero, which keeps a recorded destination distinct from
        // the zero vector that stands for a cleared one.
        b.setLocalPosition({250.0f, 1.5f, -40.0f});
        depotB = &b.addComponent<JobPositionScript>();
    }

    // Needs buildJobScene() first, because it dereferences depotB. Only cost and reward vary; the
    // destination is DepotB throughout, and the title is the one later tests look for in the
    // store.
    JobPositionScript::Job job(std::int32_t cost, std::int32_t reward) const {
        JobPositionScript::Job j;
        j.title = "Logs to the mill";
        j.cost = cost;
        j.reward = reward;
        j.destination = &depotB->object();
        j.item = ItemType::Wood;
        return j;
    }

    // Matches on the clip name, which is why addSounds() gives each clip a name of its own.
    int sounds(const engine::TraceRecorder& rec, const char* clip) const { return rec.count("sound", "clip", clip); }
    int reported(const engine::TraceRecorder& rec, const std::string& name) const {
        return rec.count("analytics", "name", name);
    }

    // Declared before gm because members are initialised in declaration order: the test game has
    // to stand before the manager's instance is fetched.
    testing_support::TestGame g;
    // Valid until the test restarts the process; tests that do use GameManager::instance().
    GameManager& gm = GameManager::instance();
    // These point into the scene and own nothing. After g.restartProcess() they are stale until
    // buildJobScene() assigns them again.
    GameScript* gs = nullptr;
    engine::SceneObject* hud = nullptr;
    engine::SceneObject* panel = nullptr;
    engine::SceneObject* contract = nullptr;
    engine::UiText* info = nullptr;
    JobPositionScript* depotA = nullptr;
    JobPositionScript* depotB = nullptr;
};

}  // namespace

// --- waking the game ---

TEST_F(GameManagerTest, AwakeGameWithoutAControllerLogsAndStillWakes) {
    engine::TraceRecorder rec;
    // Leftovers of an earlier run, so that the checks below can tell what the wake resets from
    // what it leaves alone.
    gm.isGameFinished = true;
    gm.failureReason = "CRASH...";
    gm.gamePhase = Enums::GamePhase::Playing;
    gm.isJobStarted = true;

    gm.awakeGame();
    // "Bad" is what the wake logs when the scene has no controller; the next test expects none of
    // it when there is one.
    EXPECT_EQ(rec.count("log", "text", "Bad"), 1);
    EXPECT_EQ(engine::Time::targetFrameRate(), 50);
    EXPECT_FALSE(gm.isGameFinished);
    EXPECT_EQ(gm.failureReason, "");
    // With no controller there is no chosen car to read, so the selection falls back to this name.
    EXPECT_EQ(Registry::getSelectedVehicle(), "MustangDefault");
    // Phase and job state are not the wake's business.
    EXPECT_EQ(gm.gamePhase, Enums::GamePhase::Playing);
    EXPECT_TRUE(gm.isJobStarted);
}

TEST_F(GameManagerTest, AwakeGameFillsInTheSelectedVehicleFromTheScene) {
    struct Case {
        const char* what;
        bool firstRace;
        std::string alreadySelected;
        std::string expected;
    };
    // The rows show the precedence. A vehicle already selected wins, even in a first race: Zonda
    // stays Zonda. Otherwise a first race gives MustangDefault, and only a later race takes the
    // controller's chosen car, Raptor.
    const Case cases[] = {
        {"first race", true, "", "MustangDefault"},
        {"later race", false, "", "Raptor"},
        {"already selected", true, "Zonda", "Zonda"},
    };
    // Counts the rows so that each registers its scene under its own name: gm_awake_0, gm_awake_1,
    // gm_awake_2.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g.restartProcess();
        PlayerModel::instance().setFirstRace(c.firstRace);
        if (!c.alreadySelected.empty()) Registry::setSelectedVehicle(c.alreadySelected);
        engine::TraceRecorder rec;
        // The controller's settings are in place before it wakes, as in a loaded scene.
        const std::string name = "gm_awake_" + std::to_string(n++);
        // The car is chosen inside the scene's builder, so the value is already there when the
        // load wakes the controller.
        engine::SceneRegistry::add(name, [](engine::Scene& s) {
            s.createObject("GameScript").addComponent<GameScript>().chooseCar = Enums::Cars::Raptor;
        });
        ASSERT_TRUE(g->scenes().loadSceneNow(name));
        ASSERT_NE(GameScript::instance, nullptr);
        EXPECT_EQ(Registry::getSelectedVehicle(), c.expected);
        // The selection has to reach the preference store as well, not just the registry's copy in
        // memory.
        EXPECT_EQ(g.prefs.getString("Memory_SelectedVehicleName", ""), c.expected);
        EXPECT_EQ(rec.count("log", "text", "Bad"), 0);
    }
}

// --- end of a run ---

TEST_F(GameManagerTest, TheFirstDeathEndsTheRunAndLaterEndsAreIgnored) {
    addSounds();
    Registry::setSelectedVehicle("Raptor");
    gm.awakeGame();
    engine::TraceRecorder rec;

    // The first end decides the run: the reason stays "CRASH..." although "TIME PASSED" comes
    // after it, and the win that follows gives no sound, report or rating request.
    gm.doDeathAction("CRASH...");
    gm.doDeathAction("TIME PASSED");
    gm.doWinAction();
    EXPECT_TRUE(gm.isGameFinished);
    EXPECT_EQ(gm.failureReason, "CRASH...");
    EXPECT_EQ(sounds(rec, "deathSound"), 1);
    EXPECT_EQ(sounds(rec, "winSound"), 0);
    EXPECT_EQ(reported(rec, "Level Win Raptor"), 0);
    EXPECT_FALSE(game::RateUsUtil::isRatingDone());

    // The next wake starts a new run.
    gm.awakeGame();
    EXPECT_FALSE(gm.isGameFinished);
    EXPECT_EQ(gm.failureReason, "");
    gm.doDeathAction("TIME PASSED");
    EXPECT_EQ(gm.failureReason, "TIME PASSED");
    // The recorder has been counting since before the first death, so this is one sound for each
    // of the two runs.
    EXPECT_EQ(sounds(rec, "deathSound"), 2);
}

TEST_F(GameManagerTest, AWinReportsTheVehicleAsksForARatingOnceAndEndsTheRun) {
    addSounds();
    Registry::setSelectedVehicle("Raptor");
    gm.awakeGame();
    engine::TraceRecorder rec;
    ASSERT_FALSE(game::RateUsUtil::isRatingDone());

    // The second win and the death both arrive after the run has ended. Neither may add a sound, a
    // report or a failure reason.
    gm.doWinAction();
    gm.doWinAction();
    gm.doDeathAction("CRASH...");
    EXPECT_TRUE(gm.isGameFinished);
    // A win leaves the reason empty, and that is how it differs from a death, since both set
    // isGameFinished.
    EXPECT_EQ(gm.failureReason, "");
    EXPECT_EQ(sounds(rec, "winSound"), 1);
    EXPECT_EQ(sounds(rec, "deathSound"), 0);
    EXPECT_EQ(reported(rec, "Level Win Raptor"), 1);
    EXPECT_TRUE(game::RateUsUtil::isRatingDone());
    // Counts writes of this key, so a value of 1 shows that the rating was marked done once rather
    // than merely being done at the end.
    EXPECT_EQ(rec.count("prefs", "key", "player_rating_done"), 1);

    // With the rating done, a later win does not ask again.
    gm.awakeGame();
    gm.doWinAction();
    EXPECT_EQ(rec.count("prefs", "key", "player_rating_done"), 1);
    // The report, unlike the rating, belongs to every run won: one from the first run and one from
    // this one.
    EXPECT_EQ(reported(rec, "Level Win Raptor"), 2);
}

TEST_F(GameManagerTest, EndsWithoutASoundPlayerAreSilent) {
    engine::TraceRecorder rec;
    // addSounds() is deliberately not called. The run has to end even when there is nothing to
    // play the sound.
    gm.doDeathAction("CRASH...");
    EXPECT_TRUE(gm.isGameFinished);
    EXPECT_TRUE(rec.ofType("sound").empty());
}

// --- delivery jobs ---

TEST_F(GameManagerTest, AJobEndToEnd) {
    buildJobScene();
    engine::TraceRecorder rec;
    PlayerModel& player = PlayerModel::instance();
    // The base for all sums in this test: 20000 - 500 cost = 19500 at the start of the job, and
    // 19500 + 300 reward = 19800 on delivery.
    ASSERT_EQ(player.money(), 20000);

    // The truck stops at a depot: the invitation, game time still running.
    gm.enterJobPositionEvent(depotA);
    EXPECT_EQ(gm.currentJobPosition.get(), depotA);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(info->text(), kInvitation);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    // The job list: the panel goes, the page comes, time stops.
    gs->openContractPageEvent();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(contract->activeSelf());
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);

    // Takes the cost up front and closes the job list itself, which also lets time run again; the
    // test makes no separate call for either.
    ASSERT_TRUE(gm.startJob(job(500, 300)));
    EXPECT_FALSE(contract->activeSelf());
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(player.money(), 19500);
    EXPECT_TRUE(gm.isJobStarted);
    ASSERT_TRUE(gm.currentJob);
    EXPECT_EQ(gm.currentJob->title, "Logs to the mill");
    // The position is recorded at the start of the job, so there is still something to aim at when
    // the depot later disappears.
    EXPECT_EQ(gm.jobDestinationPosition, engine::Vec3(250.0f, 1.5f, -40.0f));
    EXPECT_EQ(gm.goalPosition, gm.jobDestinationPosition);
    EXPECT_EQ(reported(rec, "contract_started"), 1);
    g.frames(5);

    // Back at the first depot during the job: nothing.
    gm.enterJobPositionEvent(depotA);
    // DepotA is not this job's destination, and while a job runs such a stop does not even show
    // the invitation.
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(gm.isJobStarted);

    // At the destination: delivered.
    gm.enterJobPositionEvent(depotB);
    // Time stops under the result panel, whereas the invitation earlier left it running.
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(panel->activeSelf());
    // The panel names the reward, not the profit: this job cost 500 and still reads +300$. The
    // space before the line break is part of the text.
    EXPECT_EQ(info->text(), "COMPLETED!!! \n+300$");
    EXPECT_EQ(player.money(), 19800);
    // No frame is run between the delivery and this check, so the new sum must be in the store as
    // soon as the event returns.
    EXPECT_EQ(g.prefs.getInt("money", -1), 19800);
    EXPECT_EQ(sounds(rec, "winSound"), 1);
    EXPECT_EQ(reported(rec, "contract_done"), 1);
    EXPECT_TRUE(game::RateUsUtil::isRatingDone());
    // This flag, not currentJob, tells whether a job is running, because the record of a delivered
    // job remains.
    EXPECT_FALSE(gm.isJobStarted);
    EXPECT_TRUE(gm.currentJob);  // the delivered job stays recorded
    EXPECT_EQ(gm.currentJobPosition.get(), depotB);
    EXPECT_EQ(gm.jobDestinationPosition, engine::Vec3(0.0f));
    // A delivery is not the end of the run.
    EXPECT_FALSE(gm.isGameFinished);

    // Closing the panel lets time run; a second stop there is an invitation, not a second payment.
    gs->closeEnterJobPanel();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    gm.enterJobPositionEvent(depotB);
    EXPECT_EQ(info->text(), kInvitation);
    // The money is unchanged because the first delivery cleared isJobStarted, so the same depot no
    // longer counts as a destination.
    EXPECT_EQ(player.money(), 19800);
    EXPECT_EQ(reported(rec, "contract_done"), 1);
    EXPECT_EQ(sounds(rec, "winSound"), 1);
}

TEST_F(GameManagerTest, AJobIsDeliveredToTheDepotOfItsNameAfterTheWorldCameBack) {
    buildJobScene();
    ASSERT_TRUE(gm.startJob(job(0, 100)));
    // The destination's world goes and is streamed in again: a new depot of the same name.
    g->destroy(&depotB->object());
    // A frame is run after destroy() so that the old depot is gone before its namesake is created.
    g.frames(1);
    // The new object is given no position and shares only its name with the old one, so the name
    // has to be what identifies the destination.
    engine::SceneObject& again = g.scene().createObject("DepotB");
    auto& depot = again.addComponent<JobPositionScript>();
    gm.enterJobPositionEvent(depotA);
    // A depot with another name must not complete the job, even though the original destination no
    // longer exists.
    EXPECT_TRUE(gm.isJobStarted);
    gm.enterJobPositionEvent(&depot);
    EXPECT_FALSE(gm.isJobStarted);
    EXPECT_EQ(info->text(), "COMPLETED!!! \n+100$");
}

TEST_F(GameManagerTest, StartingAJobTheTruckerCannotAfford) {
    struct Case {
        std::int32_t money;
        bool started;
        std::int32_t after;
    };
    // The two sides of the limit for a cost of 500: with 499 the job is refused and the money
    // stays, with exactly 500 it starts and leaves 0.
    for (const Case c : {Case{499, false, 499}, Case{500, true, 0}}) {
        SCOPED_TRACE(c.money);
        g.restartProcess();
        buildJobScene();
        // Fetched again because the restart above ends the validity of the fixture's gm reference.
        GameManager& m = GameManager::instance();
        PlayerModel::instance().setMoney(c.money);
        // Opens the job list first, so that the checks below show startJob() closing it and
        // letting time run.
        gs->showTakeAJobPanel();
        engine::TraceRecorder rec;

        EXPECT_EQ(m.startJob(job(500, 300)), c.started);
        // The menu closes either way.
        EXPECT_FALSE(contract->activeSelf());
        EXPECT_TRUE(hud->activeSelf());
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_EQ(PlayerModel::instance().money(), c.after);
        EXPECT_EQ(m.isJobStarted, c.started);
        EXPECT_EQ(m.currentJob.has_value(), c.started);
        // A refused job must not leave a goal behind, so the position stays at zero and
        // currentGoal() is empty.
        EXPECT_EQ(m.goalPosition, c.started ? engine::Vec3(250.0f, 1.5f, -40.0f) : engine::Vec3(0.0f));
        EXPECT_EQ(m.currentGoal().has_value(), c.started);
        EXPECT_EQ(reported(rec, "contract_started"), c.started ? 1 : 0);
        // A refusal says so on the job panel, in the words of the garage's refusal.
        EXPECT_EQ(panel->activeSelf(), !c.started);
        if (!c.started) {
            EXPECT_EQ(info->text(), std::string(game::FailedPurchase::kTitle) + "\n" + game::FailedPurchase::kText);
        }
    }
}

TEST_F(GameManagerTest, TheCurrentGoalIsTheJobsDestinationElseALiveMarker) {
    buildJobScene();
    EXPECT_FALSE(gm.currentGoal()) << "no job, no marker";
    engine::SceneObject& checkpoint = g.scene().createObject("Checkpoint");
    gm.goalPosition = {5.0f, 0.0f, 5.0f};
    // The marker's position counts as a goal only while this object lives; destroying it at the
    // end of the test removes the goal although goalPosition is still set.
    gm.goalObject = &checkpoint;
    EXPECT_EQ(gm.currentGoal(), engine::Vec3(5.0f, 0.0f, 5.0f));

    // A job wins over the marker, even when a later marker sets the goal again.
    ASSERT_TRUE(gm.startJob(job(0, 100)));
    // Overwrites the position that starting the job had put here. The job still finds its way,
    // because its destination is also kept in jobDestinationPosition.
    gm.goalPosition = {7.0f, 0.0f, 7.0f};
    EXPECT_EQ(gm.currentGoal(), engine::Vec3(250.0f, 1.5f, -40.0f));
    // The destination's depot moved with its world: the live one is followed.
    depotB->object().setLocalPosition({260.0f, 1.5f, -40.0f});
    EXPECT_EQ(gm.currentGoal(), engine::Vec3(260.0f, 1.5f, -40.0f));
    // Its world gone, the job still aims where the depot was.
    g->destroy(&depotB->object());
    g.frames(1);
    // Falls back to the position recorded when the job started, x = 250, and not to the last place
    // the live depot was seen, x = 260.
    EXPECT_EQ(gm.currentGoal(), engine::Vec3(250.0f, 1.5f, -40.0f));

    // The job over, the marker's goal is back; the marker gone, there is none.
    gm.breakJob();
    // The value set while the job was running was kept, not restored: it is the (7, 0, 7) from
    // above, not the first marker's (5, 0, 5).
    EXPECT_EQ(gm.currentGoal(), engine::Vec3(7.0f, 0.0f, 7.0f));
    g->destroy(&checkpoint);
    g.frames(1);
    EXPECT_FALSE(gm.currentGoal());
}

TEST_F(GameManagerTest, ADeliveryWithoutRewardShowsFailedAndPaysNothing) {
    buildJobScene();
    // Cost 0 and reward 0, so any change in the 20000 would be a wrong payment.
    ASSERT_TRUE(gm.startJob(job(0, 0)));
    engine::TraceRecorder rec;
    gm.enterJobPositionEvent(depotB);
    EXPECT_EQ(info->text(), "FAILED!");
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(PlayerModel::instance().money(), 20000);
    EXPECT_EQ(sounds(rec, "winSound"), 0);
    // The contract is still reported as done and time still stops; what a missing reward takes
    // away is the win sound and the payment.
    EXPECT_EQ(reported(rec, "contract_done"), 1);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

TEST_F(GameManagerTest, TheJobPanelNeverOpensOverTheJobListOrItself) {
    buildJobScene();
    // A text the code would not write itself, so any refresh of the panel shows up as a change.
    info->setText("untouched");
    gs->showTakeAJobPanel();
    // With -1 the panel shows the invitation instead of a result, as the second half of the test
    // confirms. Here the open job list blocks it.
    gs->showEntaerJobPanel(-1);
    EXPECT_EQ(info->text(), "untouched");
    EXPECT_FALSE(panel->activeSelf());

    gs->closeTakeAJobMenu();
    gs->showEntaerJobPanel(-1);
    EXPECT_EQ(info->text(), kInvitation);
    // The panel is already open, so the result for 300 is dropped and the invitation stays. A
    // caller with a result to show has to close the panel first.
    gs->showEntaerJobPanel(300);
    EXPECT_EQ(info->text(), kInvitation);
}

TEST_F(GameManagerTest, BreakingAndFailingAJob) {
    buildJobScene();
    gm.enterJobPositionEvent(depotA);
    ASSERT_TRUE(gm.startJob(job(100, 300)));

    gm.breakJob();
    // Giving up discards the job record altogether, while a failed contract, further down, keeps
    // it.
    EXPECT_FALSE(gm.currentJob);
    EXPECT_FALSE(gm.currentJobPosition);
    EXPECT_FALSE(gm.isJobStarted);
    EXPECT_EQ(gm.jobDestinationPosition, engine::Vec3(0.0f));

    ASSERT_TRUE(gm.startJob(job(100, 300)));
    // Set by hand because breakJob() has cleared it; otherwise the check that a failure clears it
    // would prove nothing.
    gm.currentJobPosition = depotA;
    engine::TraceRecorder rec;
    gm.contractFailedEvent("too slow");
    EXPECT_FALSE(gm.isJobStarted);
    EXPECT_FALSE(gm.currentJobPosition);
    EXPECT_EQ(gm.jobDestinationPosition, engine::Vec3(0.0f));
    EXPECT_TRUE(gm.currentJob);
    EXPECT_EQ(sounds(rec, "deathSound"), 1);
    // A failed contract plays the death sound but does not end the run.
    EXPECT_FALSE(gm.isGameFinished);

    // Idle again: the destination now only invites.
    gm.enterJobPositionEvent(depotB);
    EXPECT_EQ(info->text(), kInvitation);
    // Two jobs were started at 100 each, and neither giving up nor failing returns the cost.
    EXPECT_EQ(PlayerModel::instance().money(), 20000 - 200);
}

// A job's payment and its record go into the store in the same call, so in
// the same frame's commit; however it ends, the record goes with the end, and
// only a delivery pays.
TEST_F(GameManagerTest, AJobIsStoredAsRunningWithItsPaymentUntilItEnds) {
    enum class End { Delivered, GivenUp, Failed };
    struct Ending {
        const char* name;
        End end;
        std::int32_t money;  // after a job of 100 with a reward of 300
    };
    const Ending endings[] = {
        {"delivered", End::Delivered, 20000 - 100 + 300},
        {"given up", End::GivenUp, 20000 - 100},
        {"failed", End::Failed, 20000 - 100},
    };
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.name);
        g.restartProcess();
        // A fresh store for each ending, so that money and job record of the previous row cannot
        // leak in. It is replaced before buildJobScene() and before the player is used.
        g.prefs = engine::MemoryPrefsStore{};
        buildJobScene();
        GameManager& m = GameManager::instance();
        ASSERT_TRUE(m.startJob(job(100, 300)));
        // The fallback of -1 differs from every value expected here, so a key that was not written
        // fails the check.
        EXPECT_EQ(g.prefs.getInt("money", -1), 20000 - 100);
        EXPECT_EQ(g.prefs.getInt("running_job", -1), 1);
        EXPECT_EQ(g.prefs.getInt("running_job_cost", -1), 100);
        EXPECT_EQ(g.prefs.getString("running_job_title", ""), "Logs to the mill");

        switch (e.end) {
            case End::Delivered: m.enterJobPositionEvent(depotB); break;
            case End::GivenUp: m.breakJob(); break;
            case End::Failed: m.contractFailedEvent("too slow"); break;
        }
        // An ended job is marked with 0 in a key that remains, whereas a refused one, at the end
        // of this test, does not write the key at all.
        EXPECT_EQ(g.prefs.getInt("running_job", -1), 0);
        EXPECT_EQ(g.prefs.getInt("money", -1), e.money);
        EXPECT_FALSE(PlayerModel::refundInterruptedJob()) << "nothing to pay back after a job's end";
    }

    // A job refused for want of money leaves no record.
    g.restartProcess();
    g.prefs = engine::MemoryPrefsStore{};
    buildJobScene();
    // Less than the cost of 100, so startJob() has to refuse before it writes anything about the
    // job.
    PlayerModel::instance().setMoney(50);
    EXPECT_FALSE(GameManager::instance().startJob(job(100, 300)));
    EXPECT_FALSE(g.prefs.hasKey("running_job"));
}

// The next start pays back a job the store still holds as running, once, and
// keeps it for the garage's notice; a damaged cost pays back what its range allows.
TEST_F(GameManagerTest, AJobTheLastSessionEndedUnderIsPaidBackAtTheNextStart) {
    struct Case {
        std::int32_t money, storedCost, after;
    };
    // Row by row: 900 + 300 = 1200; a negative cost pays nothing back and must not take money
    // away; and for the largest 32-bit value the sum stops at 2147483647 instead of overflowing.
    for (const Case c : {Case{900, 300, 1200}, Case{900, -50, 900}, Case{900, 2147483647, 2147483647}}) {
        SCOPED_TRACE(c.storedCost);
        g.restartProcess();
        g.prefs = engine::MemoryPrefsStore{};
        // The store is filled before anything in this row touches the player model, as if an
        // earlier session had left it.
        g.prefs.setInt("money", c.money);
        g.prefs.setInt("running_job", 1);
        g.prefs.setInt("running_job_cost", c.storedCost);
        g.prefs.setString("running_job_title", "Logs to the mill");
        engine::TraceRecorder rec;

        // Pays into the stored money and clears the running mark in one call, which is why a
        // second call below finds nothing to do.
        const std::optional<PlayerModel::RunningJob> paid = PlayerModel::refundInterruptedJob();
        ASSERT_TRUE(paid);
        EXPECT_EQ(paid->title, "Logs to the mill");
        EXPECT_EQ(g.prefs.getInt("money", -1), c.after);
        EXPECT_EQ(g.prefs.getInt("running_job", -1), 0);
        // The message names the cost actually accepted, taken from the returned job, which need
        // not equal a damaged stored value.
        EXPECT_EQ(rec.count("log", "text",
                            "the job \"Logs to the mill\" was still running when the game last ended: its " +
                                std::to_string(paid->cost) + "$ are paid back"),
                  1);
        // Hands the refunded job over and forgets it, so the notice can appear only once. It pays
        // nothing: the money is checked again at the end.
        const std::optional<PlayerModel::RunningJob> told = PlayerModel::instance().takeRefundedJob();
        ASSERT_TRUE(told);
        EXPECT_EQ(told->cost, paid->cost);
        EXPECT_FALSE(PlayerModel::instance().takeRefundedJob()) << "told once";
        EXPECT_FALSE(PlayerModel::refundInterruptedJob()) << "paid back once";
        EXPECT_EQ(g.prefs.getInt("money", -1), c.after);
    }
}

TEST_F(GameManagerTest, JobPositionsAreReferencedWeakly) {
    buildJobScene();
    gm.enterJobPositionEvent(depotA);
    ASSERT_TRUE(gm.currentJobPosition);
    g->destroy(&depotA->object());
    // The reference empties once the object is gone, so code that holds a job position has to test
    // it before use.
    g.frames(1);
    EXPECT_FALSE(gm.currentJobPosition);
}

TEST(JobRecord, ItemMassShares) {
    // The last row casts a number that matches none of the named items here; an unknown item has
    // to weigh in with 0 rather than some other item's share.
    const std::pair<ItemType, float> cases[] = {
        {ItemType::Wood, 0.1f},   {ItemType::Barrel1, 0.09f}, {ItemType::Barrel2, 0.1f},
        {ItemType::Box1, 0.05f},  {ItemType::Box2, 0.06f},    {static_cast<ItemType>(9), 0.0f},
    };
    for (const auto& [item, share] : cases) {
        JobPositionScript::Job j;
        j.item = item;
        EXPECT_FLOAT_EQ(j.getItemMassPercentage(), share) << static_cast<int>(item);
    }
}

TEST_F(GameManagerTest, ChildCountSkipsDirectChildrenOnTheItemLayer) {
    const int item = 10;
    // The layer gets its name before the count, since the test hands getChildCount() no layer
    // number.
    engine::Layers::setName(item, "Item");
    engine::SceneObject& truck = g.scene().createObject("Truck");
    engine::SceneObject& body = truck.createChild("Body");
    body.createChild("Deep").setLayer(item);  // not a direct child
    truck.createChild("Crate").setLayer(item);
    truck.createChild("Barrel").setLayer(item);
    truck.createChild("Wheel").setLayer(4);
    // The truck has four direct children: Body, Crate, Barrel and Wheel. Crate and Barrel are on
    // the item layer, which leaves 2. Deep is a grandchild and does not enter into it.
    EXPECT_EQ(gm.getChildCount(truck), 2);
    // The only child of Body is on the item layer, so nothing remains to count.
    EXPECT_EQ(gm.getChildCount(body), 0);
}

// --- game-mode rules ---

TEST_F(GameManagerTest, RuleClasses) {
    // One row replays its events in order against one mode's rules. Finished with an empty reason
    // means won, and finished with a reason means lost.
    struct Case {
        const char* what;
        const char* mode;
        std::vector<std::string> events;  // "register", "checkpoint", "finish", "timer"
        bool finished;
        std::string reason;  // "" with finished = a win
        int checkpointSounds;
    };
    const std::vector<std::string> nine(9, "checkpoint");
    std::vector<std::string> ten(10, "checkpoint");
    // More than the ten that win in checkpoints mode, so the racing row shows that passing them
    // has no such effect there.
    std::vector<std::string> twelve(12, "checkpoint");
    // The longest offroad row, traced: three are registered and two passed, so the first finish
    // does nothing; the third is then passed and the second finish wins, with three checkpoint
    // sounds. In the racing row with the timer first, the run is already lost when the finish
    // comes, and the reason stays.
    const Case cases[] = {
        {"checkpoints: nine do not win", "checkpoints", nine, false, "", 9},
        {"checkpoints: the tenth wins", "checkpoints", ten, true, "", 10},
        {"checkpoints: the finish does nothing", "checkpoints", {"finish", "finish"}, false, "", 0},
        {"checkpoints: time up", "checkpoints", {"checkpoint", "timer"}, true, "TIME PASSED", 1},
        {"offroad: finish before all passed", "offroad",
         {"register", "register", "register", "checkpoint", "checkpoint", "finish"}, false, "", 2},
        {"offroad: passing the last does not win by itself", "offroad",
         {"register", "register", "register", "checkpoint", "checkpoint", "checkpoint"}, false, "", 3},
        {"offroad: finish after all passed", "offroad",
         {"register", "register", "register", "checkpoint", "checkpoint", "finish", "checkpoint", "finish"}, true,
         "", 3},
        {"offroad: none registered wins at the first finish", "offroad", {"finish"}, true, "", 0},
        {"offroad: time up", "offroad", {"register", "timer"}, true, "TIME PASSED", 0},
        {"racing: finish wins", "racing", {"checkpoint", "finish"}, true, "", 0},
        {"racing: checkpoints alone do nothing", "racing", twelve, false, "", 0},
        {"racing: time up", "racing", {"timer", "finish"}, true, "TIME PASSED", 0},
        {"jump: finish wins", "jump", {"finish"}, true, "", 0},
        {"jump: time up", "jump", {"timer"}, true, "TIME PASSED", 0},
        {"free: nothing ends it", "free", {"register", "checkpoint", "finish", "timer"}, false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g.restartProcess();
        addSounds();
        GameManager& m = GameManager::instance();
        // Starts a new run before the rules are chosen, so isGameFinished and failureReason begin
        // clean in each row.
        m.awakeGame();
        GameManager::setGameType(AbstractType::forMode(c.mode));
        ASSERT_TRUE(GameManager::gameTypeHandler);
        engine::TraceRecorder rec;
        for (const std::string& e : c.events) {
            // Registration and the timer have methods of their own on the manager; checkpoint and
            // finish are passed on as the name of the position entered.
            if (e == "register") m.registerCheckpoint();
            else if (e == "timer") m.timerFinished();
            else m.enterPositionEvent(e);
        }
        EXPECT_EQ(m.isGameFinished, c.finished);
        EXPECT_EQ(m.failureReason, c.reason);
        EXPECT_EQ(sounds(rec, "checkPointSound"), c.checkpointSounds);
        // Exactly one win sound for a win, and none for a loss or a run still open.
        EXPECT_EQ(sounds(rec, "winSound"), c.finished && c.reason.empty() ? 1 : 0);
    }
}

TEST(GameTypes, StarsAndModeNames) {
    const std::pair<const char*, int> stars[] = {
        {"checkpoints", 1}, {"offroad", 1}, {"racing", 1}, {"jump", 3}, {"free", 3}};
    for (const auto& [mode, count] : stars) {
        auto rules = AbstractType::forMode(mode);
        ASSERT_TRUE(rules) << mode;
        EXPECT_EQ(rules->calculateLevelStars(), count) << mode;
        // The star counts above therefore hold for rules whose time is still good, the state they
        // are created in.
        EXPECT_TRUE(rules->isGoodTime);
    }
    EXPECT_EQ(AbstractType().calculateLevelStars(), 3);
    // Mode names are matched with their case, and an unknown or empty one gives no rule object, so
    // callers have to check the result.
    EXPECT_FALSE(AbstractType::forMode("Checkpoints"));
    EXPECT_FALSE(AbstractType::forMode(""));
}

TEST_F(GameManagerTest, CourseEventsWithoutARuleObjectAreDropped) {
    addSounds();
    // The handler is static, so the test first makes sure that none is set; otherwise the events
    // below would reach real rules.
    ASSERT_FALSE(GameManager::gameTypeHandler);
    gm.registerCheckpoint();
    // Twelve would be enough to win in checkpoints mode, and the finish below would win in racing,
    // so a run left open shows the events went nowhere.
    for (int i = 0; i < 12; ++i) gm.enterPositionEvent("checkpoint");
    gm.enterPositionEvent("finish");
    gm.timerFinished();
    EXPECT_FALSE(gm.isGameFinished);
}

// --- TimerUtil ---

TEST_F(GameManagerTest, TimeRunsOnlyWhenNobodyHoldsIt) {
    using game::TimeHolder;
    TimerUtil::pause(TimeHolder::PauseMenu);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // Taken while time is held. Exact comparison is right here, because a stopped clock must not
    // move at all over the 50 frames.
    const float frozen = engine::Time::time();
    g.frames(50);
    EXPECT_EQ(engine::Time::time(), frozen);
    TimerUtil::pause(TimeHolder::PauseMenu);  // holding twice is holding once
    TimerUtil::pause(TimeHolder::Advert);
    TimerUtil::release(TimeHolder::Advert);  // the advert closing leaves the pause menu's hold
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(TimerUtil::isHeld(TimeHolder::PauseMenu));
    // Asks whether anyone other than the named holder still holds time, so the pause menu's own
    // hold does not count.
    EXPECT_FALSE(TimerUtil::isHeldBesides(TimeHolder::PauseMenu));
    TimerUtil::release(TimeHolder::Countdown);  // not holding: changes nothing
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    TimerUtil::release(TimeHolder::PauseMenu);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    g.frames(50);
    EXPECT_GT(engine::Time::time(), frozen);

    engine::Time::setTimeScale(0.5f);
    // Nobody holds time at this point, and the call still sets the scale to 1, wiping out the 0.5.
    // A slow-motion scale does not survive a release.
    TimerUtil::release(TimeHolder::PauseMenu);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    GameScript::stopTime();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // Ending a run is a hold like the others, so it can overlap with them, and it is among those
    // dropped at the scene change below.
    EXPECT_TRUE(TimerUtil::isHeld(TimeHolder::RunEnded));

    // A new scene lets go of every hold but an advert's, which stays up across it.
    for (TimeHolder h : {TimeHolder::PauseMenu, TimeHolder::JobPanel, TimeHolder::Countdown, TimeHolder::GateTransfer,
                         TimeHolder::Advert})
        TimerUtil::pause(h);
    TimerUtil::releaseSceneHolds();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(TimerUtil::isHeld(TimeHolder::Advert));
    // Shows that every other hold is gone, including the RunEnded one left from stopTime() above.
    EXPECT_FALSE(TimerUtil::isHeldBesides(TimeHolder::Advert));
    TimerUtil::release(TimeHolder::Advert);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(GameManagerTest, TimerRunsInScaledGameTime) {
    // Moves the clock off zero, so that a stop time cannot be mistaken for the bare duration.
    g.frames(10);
    TimerUtil timer;
    EXPECT_TRUE(timer.startTimer(10.0f));
    EXPECT_FALSE(timer.startTimer(10.0f));
    EXPECT_FALSE(timer.startTimer(1.0f));  // the running timer is left alone

    g.frames(400);  // 8 s
    EXPECT_FALSE(timer.isTimeFinished());
    // Paused time does not count.
    TimerUtil::pause(game::TimeHolder::PauseMenu);
    // Another 8 s of frames. If they counted, 16 s would have passed and the 10 s timer would be
    // finished.
    g.frames(400);
    EXPECT_FALSE(timer.isTimeFinished());
    TimerUtil::release(game::TimeHolder::PauseMenu);
    g.frames(150);  // 11 s in all
    EXPECT_TRUE(timer.isTimeFinished());
    // A finished timer goes back to a stop time of 0, and that is what lets the same object be
    // started again.
    EXPECT_EQ(timer.timerStopTime, 0.0f);
    EXPECT_TRUE(timer.startTimer(10.0f));
    EXPECT_FALSE(timer.isTimeFinished());

    // Drops a timer that is still running, so the next start is accepted instead of refused.
    timer.reset();
    EXPECT_EQ(timer.timerStopTime, 0.0f);
    EXPECT_TRUE(timer.startTimer(2.0f));
}

TEST(TimerUtil, TimeToString) {
    // Fractions are cut off, not rounded: 59.9 gives 00:59. Hours appear from 3600 on, without a
    // leading zero and without an upper limit: 3725 = 1 * 3600 + 2 * 60 + 5 gives 1:02:05. A
    // negative time shows as 00:00.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "00:00"},       {5.0f, "00:05"},       {59.9f, "00:59"},     {60.0f, "01:00"},
        {75.0f, "01:15"},      {599.5f, "09:59"},     {3599.9f, "59:59"},   {3600.0f, "1:00:00"},
        {3725.0f, "1:02:05"},  {7199.0f, "1:59:59"},  {36061.0f, "10:01:01"}, {360000.0f, "100:00:00"},
        {-3.0f, "00:00"},
    };
    for (const auto& [time, text] : cases) EXPECT_EQ(TimerUtil::timeToString(time), text) << time;
}
