// The driving screen's overlay: its five panels (loading, initial, driving
// controls and read-outs, pause, death), the frame-rate read-out, the rev
// needle running along a curved gauge, the drift and jump hint line, the
// on/off labels of the driving assists and the walk button's fading. It
// turns the overlay's presses (read from the touch registry) into pause,
// continue, restart, the return to the garage and the assist toggles.
//
// Beyond the pause menu, two ways out keep the player from being stuck: when
// a run ends with a failure reason (the car in the water) the death panel
// comes up with it and offers restart and the garage; and when the loading
// screen has been up for loadingTimeout seconds of real time (a world that
// never loads, a world or gate target without a start position) a line in
// the log says so and the loading screen offers the way back to the garage.
// Escape toggles the pause menu, as the pause and continue buttons do.
//
// One per driving scene, registered class-wide when created and cleared when
// destroyed (so that nothing reaches a HUD that has gone with its scene).
#pragma once

#include <memory>
#include <array>
#include <string>
#include <vector>

#include "game/core/Enums.h"
#include "platform/math/Types.h"
#include "platform/render/Texture.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace engine {
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class ProgressBar;

class GameMenuManager : public engine::Component {
public:
    static inline GameMenuManager* instance = nullptr;

    // Label colours of the assists, drift mode and lights.
    static constexpr engine::Color kOnColor{235 / 255.0f, 218 / 255.0f, 65 / 255.0f, 1.0f};
    static constexpr engine::Color kOffColor{200 / 255.0f, 234 / 255.0f, 234 / 255.0f, 1.0f};

    // --- scene ---
    engine::Ref<engine::SceneObject> initialPanel;
    engine::Ref<engine::SceneObject> uiPanel;
    engine::Ref<engine::SceneObject> pausedPanel;
    engine::Ref<engine::SceneObject> deathPanel;
    engine::Ref<engine::SceneObject> loadingPanel;
    engine::Ref<ProgressBar> loadingBar;  // on the loading panel: follows the load it covers
    engine::Ref<engine::UiText> fpsText;
    engine::Ref<engine::UiText> speedometer;
    engine::Ref<engine::UiText> kmOrMiPerhour;
    engine::Ref<engine::SceneObject> hintHolder;
    engine::Ref<engine::UiText> hintText;
    engine::Ref<engine::UiImage> hintIcon;
    std::vector<engine::SpriteRef> hintSprites;  // by Enums::Bonuses: Drift, Jump
    engine::Ref<engine::UiText> gripOnOff;
    engine::Ref<engine::UiText> absOnOff;
    engine::Ref<engine::UiText> espOnOff;
    engine::Ref<engine::UiText> driftOnOff;
    engine::Ref<engine::UiText> lightsOnOff;
    // The gauge's curve: start, control and end point in the needle's parent
    // space (a UI object's offset in canvas units, else its local position).
    engine::Ref<engine::SceneObject> point0;
    engine::Ref<engine::SceneObject> point1;
    engine::Ref<engine::SceneObject> point2;
    engine::Ref<engine::SceneObject> arrow;
    engine::Ref<engine::UiImage> walkButtonImage;
    engine::Ref<engine::UiImage> sceneIcon;
    // The loading screen's way back, shown after loadingTimeout.
    engine::Ref<engine::SceneObject> loadingRescue;
    float loadingTimeout = 10.0f;  // (s, real time)

    // --- state ---
    bool isRepairing = false;
    Enums::Bonuses lastChoosed = Enums::Bonuses::None;
    float updateRateSeconds = 4.0f;  // frame-rate samples per second
    int frameCount = 0;
    float dt = 0.0f;
    float fpss = 0.0f;
    int arrayIndex = 49;
    float currentVehicleSpeedValue = 0.0f;  // engine revolutions ÷ gear-up revolutions, unclamped
    std::array<float, 2> arrowRotationRange{3.5f, -6.0f};  // (degrees) needle tilt at ratio 0 and 1
    int numPoints = 50;
    std::array<engine::Vec3, 50> positions{};

    void closeAllPanels();
    // Shows the pause menu over whatever page is up (true) or gives that page
    // back (false); asking for the state it is in changes nothing.
    void Pause(bool pause);
    bool paused() const { return m_paused; }
    // Shows the driving page, or, while the game is paused, has the pause
    // menu give it back on CONTINUE.
    void showDrivingPage();
    void Restart();
    void Garage();
    // The loading bar follows this load from now on (a world change, a restart, the way to the garage).
    void followLoad(std::shared_ptr<engine::AsyncOperation> load);
    int fps();
    // Waiting routines started by the vehicle's behaviour when a drift or a jump
    // scores (showHint) and while it is on the ground (hideHint).
    engine::Routine showHint(Enums::Bonuses driftOrJump, int count);
    engine::Routine hideHint();
    // The same, started as routines of this controller.
    void startShowHint(Enums::Bonuses driftOrJump, int count);
    void startHideHint();
    void animateHint(Enums::Bonuses driftOrJump, int count);
    void showHideWalkButton();
    void ChangeArrowPositionDepenceOfVehicleSpeed();
    void ChangeArrowRotationDepenceOfVehicleSpeed();
    void DrawQuadraticCurve();
    static engine::Vec3 CalculateQuadraticBezierPoint(float t, engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2);
    // "ON" in the on colour or "OFF" in the off colour.
    static void setOnOffLabel(engine::UiText* label, bool on);

    void onCreate() override;
    void onEnable() override;
    void update() override;
    void onDestroy() override;

private:
    engine::Routine AwakeAsync();
    void assistToggles();
    void watchLoading();
    void showDeathWhenFailed();
    bool m_deathShown = false;
    bool m_paused = false;
    bool m_drivingUnderPause = false;  // CONTINUE gives the driving page back
    bool m_deathUnderPause = false;    // CONTINUE gives the death panel back
    bool m_leaving = false;            // RESTART or GARAGE was chosen: the scene is on its way out
    // The car whose assist flags the ON / OFF labels show; they are set from
    // its flags when the driven car changes.
    const void* m_assistLabelsFor = nullptr;
    float m_loadingShownFor = 0.0f;  // (s, real time)
    bool m_rescueOffered = false;
    int m_shownFps = -1;
    float m_carriedTime = 0.0f;  // (s) of dt that came over from the last interval
};

}  // namespace game
