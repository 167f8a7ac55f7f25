/*
 * Keeps the outcome of a run and the delivery job in one process-wide object, and passes course
 * events on to the rule object of the mode. awakeGame clears the outcome; after that the first of
 * doWinAction and doDeathAction to run settles it, because both return once isGameFinished is set.
 * A job goes from the offer in enterJobPositionEvent through startJob and back to
 * enterJobPositionEvent at its destination, or ends early in breakJob or contractFailedEvent.
 * Money goes through PlayerModel, and the panels through GameScript::instance, which is checked
 * before use because it may be null.
 */
#include "game/core/GameManager.h"

#include "game/core/GameScript.h"
#include "game/core/PlayerModel.h"
#include "game/core/Registry.h"
#include "game/core/TimerUtil.h"
#include "game/services/NativeController.h"
#include "game/services/RateUsUtil.h"
#include "game/services/SoundEffects.h"
#include "platform/log/Log.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

namespace game {

std::unique_ptr<GameManager>& GameManager::slot() {
    static std::unique_ptr<GameManager> m;
    return m;
}

// Builds the object on first use, and again on the first call after resetForTests; a reference
// taken before that reset is then dangling.
GameManager& GameManager::instance() {
    std::unique_ptr<GameManager>& m = slot();
    if (!m) m.reset(new GameManager());
    return *m;
}

void GameManager::resetForTests() {
    slot().reset();
    gameTypeHandler.reset();
}

// The previous rule object is destroyed before the new one's gameStart runs, so a rule object that
// calls this from its own method must not touch its members afterwards. A null argument just
// removes the rules.
void GameManager::setGameType(std::unique_ptr<AbstractType> rules) {
    gameTypeHandler = std::move(rules);
    if (gameTypeHandler) gameTypeHandler->gameStart();
}

void GameManager::awakeGame() {
    engine::Time::setTargetFrameRate(50);
    GameScript* controller = GameScript::instance;
    if (!controller) engine::Log::info("Bad");
    // A vehicle already selected is kept. Otherwise the scene's chooseCar is stored, and on a
    // first race MustangDefault then replaces it, whatever the scene asks for.
    if (Registry::getSelectedVehicle().empty()) {
        // Without a driving scene there is no scene fallback: the first-start car stands in.
        Registry::setSelectedVehicle(controller ? enumName(controller->chooseCar) : enumName(Enums::Cars::MustangDefault));
        if (PlayerModel::instance().isFirstRace()) Registry::setSelectedVehicle("MustangDefault");
    }
    isGameFinished = false;
    failureReason.clear();
}

void GameManager::registerCheckpoint() {
    if (gameTypeHandler) gameTypeHandler->registerCheckpoint();
}

void GameManager::enterPositionEvent(const std::string& info) {
    if (gameTypeHandler) gameTypeHandler->enterPositionEvent(info);
}

void GameManager::timerFinished() {
    if (gameTypeHandler) gameTypeHandler->timerFinished();
}

void GameManager::doWinAction() {
    if (isGameFinished) return;
    isGameFinished = true;
    SoundEffects::play(&SoundEffects::winSound);
    if (!RateUsUtil::isRatingDone()) RateUsUtil::showDialog();
    NativeController::trackEvent("Level Win " + Registry::getSelectedVehicle());
}

// The reason is stored only by the call that ends the run: after a win or an earlier death a later
// reason is ignored.
void GameManager::doDeathAction(const std::string& reason) {
    if (isGameFinished) return;
    failureReason = reason;
    isGameFinished = true;
    SoundEffects::play(&SoundEffects::deathSound);
}

void GameManager::enterJobPositionEvent(JobPositionScript* jobPosition) {
    if (!jobPosition) return;
    if (!isJobStarted) {
        currentJobPosition = jobPosition;
        if (GameScript::instance) GameScript::instance->showEntaerJobPanel(-1);
        return;
    }
    if (!currentJob) return;
    // The live object's name comes first. Once the destination has left the world, the name saved
    // by startJob still lets the delivery be recognised; with neither name no marker matches.
    const engine::SceneObject* destination = currentJob->destination.get();
    const std::string& destinationName = destination ? destination->name() : currentJob->destinationName;
    if (destinationName.empty() || jobPosition->object().name() != destinationName) return;

    TimerUtil::pause(TimeHolder::JobPanel);
    if (GameScript::instance) GameScript::instance->muteVehicleAudio(true);
    isJobStarted = false;
    const std::int32_t reward = currentJob->reward;
    if (GameScript::instance) GameScript::instance->showEntaerJobPanel(reward);
    // The reward and the job's end go into the same commit of the store.
    PlayerModel::instance().endRunningJob();
    if (reward > 0) {
        PlayerModel::instance().earnCurrency(reward, Enums::Currency::Money);
        SoundEffects::play(&SoundEffects::winSound);
    }
    currentJobPosition = jobPosition;
    jobDestinationPosition = engine::Vec3(0.0f);
    NativeController::trackEvent("contract_done");
    RateUsUtil::showDialog();
}

bool GameManager::startJob(const JobPositionScript::Job& job) {
    if (GameScript::instance) GameScript::instance->closeTakeAJobMenu();
    // The payment and the record of the running job go into the same commit of the store.
    if (!PlayerModel::instance().payForJob({job.title, job.cost})) {
        // A refused payment returns before any job field is written, so the manager's job state
        // stays as it was.
        if (GameScript::instance) GameScript::instance->showJobRefused();
        return false;
    }
    currentJob = job;
    if (const engine::SceneObject* d = job.destination.get()) currentJob->destinationName = d->name();
    isJobStarted = true;
    if (const engine::SceneObject* d = job.destination.get()) {
        // Kept as a copy because currentGoal falls back on it when the destination object no
        // longer exists.
        jobDestinationPosition = d->worldPosition();
    } else {
        engine::Log::warningf("the job \"{}\" has no destination in the world", job.title);
        jobDestinationPosition = engine::Vec3(0.0f);
    }
    goalPosition = jobDestinationPosition;
    NativeController::trackEvent("contract_started");
    return true;
}

std::optional<engine::Vec3> GameManager::currentGoal() const {
    if (isJobStarted && currentJob) {
        if (const engine::SceneObject* d = currentJob->destination.get()) return d->worldPosition();
        return jobDestinationPosition;
    }
    if (goalObject) return goalPosition;
    return std::nullopt;
}

void GameManager::breakJob() {
    PlayerModel::instance().endRunningJob();
    currentJob.reset();
    currentJobPosition.reset();
    isJobStarted = false;
    jobDestinationPosition = engine::Vec3(0.0f);
}

// Unlike breakJob, this keeps currentJob filled; enterJobPositionEvent and currentGoal read it
// only while isJobStarted is true.
void GameManager::contractFailedEvent(const std::string&) {
    PlayerModel::instance().endRunningJob();
    isJobStarted = false;
    SoundEffects::play(&SoundEffects::deathSound);
    currentJobPosition.reset();
    jobDestinationPosition = engine::Vec3(0.0f);
}

// Five children with two of them on the "Item" layer give 3; grandchildren are not visited.
int GameManager::getChildCount(const engine::SceneObject& items) const {
    const int itemLayer = engine::Layers::nameToLayer("Item");
    int n = 0;
    for (size_t i = 0; i < items.childCount(); ++i) {
        if (items.child(i)->layer() != itemLayer) ++n;
    }
    return n;
}

void GameManager::showHint(const std::string&) {}

}  // namespace game
