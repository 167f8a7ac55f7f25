// The state of the current game run, for the whole process: the phase of
// play, whether and why the run ended, where the waypointer points, the
// delivery job taken, and the rule object of the game mode. It decides the
// end of a run (doDeathAction, doWinAction), runs the delivery-job flow and
// forwards course events to the rule object (which may be absent: the
// events are then dropped).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/Enums.h"
#include "game/core/GameTypes.h"
#include "game/core/JobPositionScript.h"
#include "platform/math/Types.h"
#include "platform/scene/Ref.h"

namespace engine {
class SceneObject;
class WheelCollider;
}

namespace game {

class CarDataHolder;

class GameManager {
public:
    static GameManager& instance();

    bool isFree = true;
    std::string currentSceneName = "tiny";  // world loaded in the driving scene; prefix of the saved pose keys
    std::string choosedSceneName;           // world chosen in the garage
    static inline std::unique_ptr<AbstractType> gameTypeHandler;
    bool isGameFinished = false;
    std::string failureReason;
    float timerTime = 0.0f;
    bool showAd = true;  // an interstitial on every second transition
    engine::Vec3 goalPosition{0.0f};  // target of the waypointer arrow
    // The marker that set goalPosition (a checkpoint, the finish); the goal
    // lapses with it, so a goal of a world that is gone is not shown.
    engine::Ref<engine::SceneObject> goalObject;
    std::string defaultCar = "mclaren";
    std::vector<engine::Ref<engine::WheelCollider>> wheelColliders;  // the driven car's four physics wheels
    std::vector<engine::Ref<JobPositionScript>> jobPositions;
    engine::Ref<JobPositionScript> currentJobPosition;
    std::optional<JobPositionScript::Job> currentJob;
    engine::Vec3 jobDestinationPosition{0.0f};
    bool isJobStarted = false;
    Enums::GamePhase gamePhase = Enums::GamePhase::NotStarted;
    Enums::Movement movementType = Enums::Movement::Walking;
    CarDataHolder* carDataHolder = nullptr;

    // Called by the driving scene's controller when the scene is created.
    void awakeGame();
    void registerCheckpoint();
    void enterPositionEvent(const std::string& info);
    void timerFinished();
    void doWinAction();
    void doDeathAction(const std::string& reason);
    void enterJobPositionEvent(JobPositionScript* jobPosition);
    bool startJob(const JobPositionScript::Job& job);
    // Where the player is to go now: a started job's destination (where its
    // depot stands, or stood), else the live marker's goalPosition; nothing
    // when there is neither. What the waypointer and the minimap show.
    std::optional<engine::Vec3> currentGoal() const;
    void breakJob();
    void contractFailedEvent(const std::string& reason);
    // Direct children of items that are not on the "Item" layer.
    int getChildCount(const engine::SceneObject& items) const;
    static void showHint(const std::string& hint);

    // Installs the rule object of a mode and calls its gameStart.
    static void setGameType(std::unique_ptr<AbstractType> rules);

    // Drops the singleton and the rule object, as a process end does; for tests.
    static void resetForTests();

private:
    GameManager() = default;
    static std::unique_ptr<GameManager>& slot();
};

}  // namespace game
