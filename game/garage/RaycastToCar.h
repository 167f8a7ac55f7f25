// Taps on the showroom cars. A tap on a car's body selects the car for
// driving and opens the world chooser; a tap on its customise part (named
// after the car followed by "Customize") opens the tuning screen through the
// touch registry's "Customize" record. Cars answer on the "Showroom" layer
// (13) only, within 200 m of the camera; the car model's root is four levels
// above the part hit. While the garage blocks taps (blockRaycast) nothing is
// cast at all.
//
// A press counts as a tap on a car only when it reached the garage's view
// area (viewArea), not a button or panel drawn over the car: a press on the
// carousel's arrows must not also start a drive with the car behind them.
// Without a view area (a scene with no garage menus) every press counts.
//
// Only the car the name plate names answers: the carousel's selected car.
// The neighbours standing at the screen's edges are seen but not named, so
// a tap on one of them (its body or its TUNE sign) does nothing. Without a
// carousel every car answers.
//
// In play, a display car the player's vehicle drives up to (its trigger
// volume entered by layer 8 or 30) fades its floating panel in, and a tap on
// that car fades it out again.
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {
class Collider;
class SceneObject;
}

namespace game {

class CarView;

class RaycastToCar : public engine::Component {
public:
    static constexpr float kMaxDistance = 200.0f;     // (m)
    static constexpr unsigned kShowroomMask = 8192;   // layer 13
    static constexpr int kFourLevels = 4;

    std::string carName;              // the body last tapped; "UNKNOWN" once acted on in play
    std::string customizeableCarName;  // the customise part last tapped
    engine::Ref<engine::Collider> carCollider;  // the display car whose volume was entered last
    engine::Ref<CarView> viewArea;              // where presses on the cars come through

    // The name of the car part under the pointer, or "" (also for a part of a
    // car the carousel does not name). A hit also makes the car's root the
    // garage's currentCustomizableGarageCarRefference.
    std::string getSelectedCarName();
    // Whether the car (a model's root) is the one the carousel names; true without a carousel.
    static bool isCarInView(const engine::SceneObject* carRoot);

    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

private:
    bool pressReachedCars() const;
};

}  // namespace game
