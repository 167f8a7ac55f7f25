// The controller of the driving scene "game". When the scene is created it
// wakes the game manager, makes the selected car from its template, waits
// for the world's start position (set by the world's StartPosition), puts
// the car's bottom point on it and leaves game time paused for the
// countdown. Each frame it writes the car's speed, engine revolutions and
// pose into the Registry, shows the speedometer, watches for a wrecked car,
// reads the on-screen controls and drives the car. It also owns the job
// panels (the panel shown at a job position and the take-a-job page) and the
// "Refresh" button, which repairs and resets the car and after five quick
// presses rescues it to the nearest repair point; a line on the HUD says
// what each press did and how many more presses the rescue takes.
//
// One per driving scene, registered class-wide while it lives.
#pragma once

#include <string>
#include <vector>

#include "game/core/Enums.h"
#include "game/core/JobPositionScript.h"
#include "platform/render/Texture.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace engine {
class UiText;
class VehicleAudio;
class VehicleCamera;
class VehicleController;
class VehicleDamage;
}  // namespace engine

namespace game {

class VehicleCustomizer;

// The driver inputs of the car for one frame.
struct DriveInput {
    float steering = 0.0f;   // [-1, 1] + a clockwise turn
    float throttle = 0.0f;   // [-1, 1] − drives backwards
    float brake = 0.0f;      // [0, 1]
    float handBrake = 0.0f;  // [0, 1]
    bool operator==(const DriveInput&) const = default;
};

class GameScript : public engine::Component {
public:
    static inline GameScript* instance = nullptr;

    // Scene settings.
    Enums::Scenes chooseScene = Enums::Scenes::demo;
    Enums::Cars chooseCar = Enums::Cars::MustangDefault;
    engine::Ref<engine::VehicleCamera> cameraController;
    // Set when the car is made.
    engine::Ref<engine::VehicleController> currentVehicleController;
    engine::Ref<engine::VehicleAudio> currentVehicleAudio;
    engine::Ref<engine::VehicleDamage> currentVehicleDamage;
    engine::Ref<VehicleCustomizer> currentVehicleCustomizer;
    engine::Ref<engine::SceneObject> UIPage;
    engine::Ref<engine::SceneObject> contractPage;
    engine::Ref<engine::SceneObject> enterJobPositionPage;
    engine::Ref<engine::UiText> moneyText;
    engine::Ref<engine::UiText> infoText;
    // The Refresh line: shown by a press, hidden once the press window has
    // closed (and not before refreshNoticeHold seconds of game time).
    engine::Ref<engine::SceneObject> refreshNotice;
    engine::Ref<engine::UiText> refreshNoticeText;
    float refreshNoticeHold = 2.5f;  // (s, game time)
    std::vector<engine::SpriteRef> itemIcons;  // one per ItemType

    float showSpeedMultiplier = 0.0f;  // from m/s to the shown unit
    float changeWaitTime = 2.0f;       // (s, game time) the Refresh press window
    float refreshButtonClickedCount = 0.0f;
    static constexpr int kRescuePresses = 5;  // the press that takes the car to a repair point
    // Where the car is put: set by the world's start position.
    engine::Ref<engine::SceneObject> startPositionTransform;

    void onCreate() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    // The speed factor and unit label of the stored speed units.
    void CalculateSpeedMultiplier();
    // The end of the run: game time stops until the next scene.
    static void stopTime();
    // Without effect: the vehicle's sound is silenced whenever game time is paused.
    void muteVehicleAudio(bool mute);
    // The job-position panel: the invitation (money < 0), "FAILED!" (0) or the reward.
    void showEntaerJobPanel(std::int32_t money);
    void openContractPageEvent();
    void closeEnterJobPanel();
    void showTakeAJobPanel();
    void closeTakeAJobMenu();
    // Says the job cannot be paid for, on the job-position panel.
    void showJobRefused();
    engine::SpriteRef getSpriteByType(ItemType type) const;

    // The car stands on its start position (it is hidden until then).
    bool vehiclePlaced() const { return m_placed; }

    // The drive inputs from the drive request forward (+1 gas, −1 reverse),
    // the steering value, the hand brake and the car's signed speed (m/s):
    // moving forwards the reverse pedal brakes; standing or rolling back it
    // drives backwards; gas while rolling back brakes first.
    static DriveInput computeDriveInput(float forward, float roll, float handBrake, float speed);
    // The speedometer's figure: twice the converted speed, rounded to a whole number.
    static long speedometerValue(float speed, float multiplier);
    // What the Refresh line says after the given press of a window (1 …
    // kRescuePresses): the repair and the presses still to come, or the rescue.
    static std::string refreshNoticeFor(int press);
    void doKeyboardInput();

    engine::Routine AwakeAsync();
    engine::Routine showRefreshButton(engine::Ref<engine::SceneObject> refreshButton);
    engine::Routine countHowManyTimesClickedRefreshButton();

private:
    void buttonInput();
    bool takeStartPositionFromTag();
    void placeVehicle();
    void rescueToRepairPoint();
    void showRefreshNotice(int press);
    void updateRefreshNotice();
    engine::Ref<engine::SceneObject> m_vehicle;
    bool m_placed = false;
    bool m_heldForCountdown = true;  // the car's body waits for play to begin
    engine::Ref<engine::SceneObject> m_heldBrakeButton;  // the hand-brake button while a finger holds it
    long m_shownSpeed = 0;
    bool m_speedShown = false;
    double m_refreshNoticeShownAt = 0.0;  // (s, game time)
};

}  // namespace game
