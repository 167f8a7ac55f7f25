// The on-screen controls of the driving page, for every control type, and
// the parts that read them: the steering step (InputManager), the keyboard,
// the control-type switcher and the walker.
//
//   top left      Pause, Refresh, Switch Camera, FrontLights (lights label),
//                 DriftMode (drift label); Walk below them
//   top right     the assists Grip, Abs, Esp with their ON/OFF labels
//   bottom left   steering: the left/right buttons ("Right" turns left, "Left"
//                 turns right, as keys A and D), or the steering wheel, or
//                 nothing for tilt; on foot, the walking joystick
//   bottom right  Gas Pedal, Reverse Pedal, Brake (the hand brake) and Horn;
//                 on foot, the look field
//   bottom centre a small steering indicator beside the speedometer
#include "content/scenes/game/FadingLabel.h"
#include "content/scenes/game/GameSceneParts.h"
#include "content/ui/UiBuilder.h"
#include "game/driving/ControlTypeSwitcher.h"
#include "game/driving/FixedTouchField.h"
#include "game/driving/InputManager.h"
#include "game/driving/Joystick.h"
#include "game/driving/KeyboardInput.h"
#include "game/driving/PedalScripts.h"
#include "game/driving/SteeringWheel.h"
#include "game/driving/WalkingCharacter.h"
#include "game/hud/GameMenuManager.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"

namespace content::gamescene {

namespace {

using engine::SceneObject;
using engine::Vec2;
using Type = game::Enums::Type;

engine::UiText& onOffLabel(SceneObject& parent, const std::string& name, Vec2 at, Vec2 position, bool on) {
    engine::UiText& t = makeText(parent, name, "", at, position, {76, 22}, 18, kTextColor);
    t.bold = true;
    game::GameMenuManager::setOnOffLabel(&t, on);
    return t;
}

// The steering wheel: a rim that is dragged, with the turning picture in it.
SceneObject& buildSteeringWheel(SceneObject& parent, game::SteeringWheel*& outWheel) {
    SceneObject& group = makeFill(parent, "SteeringWheelGroup");
    SceneObject& rim = makePanel(group, "SteeringWheel", anchor::BottomLeft, {180, -150}, {240, 240});
    // A pale disc behind the wheel, so that a dark car's wheel still shows; it is what a finger hits.
    rim.addComponent<engine::UiImage>().sprite = discSprite();
    rim.getComponent<engine::UiImage>()->color = engine::Color::rgba8(200, 210, 225, 70);
    // The first child takes the car's body colour.
    engine::UiImage& picture = makeImage(rim, "WheelPicture", anchor::Center, {0, 0}, {230, 230},
                                         engine::Color::rgba8(70, 80, 100, 230), wheelSprite());
    picture.raycastTarget = false;
    makeImage(picture.object(), "TopMark", anchor::Top, {0, 10}, {18, 22}, kAccent).raycastTarget = false;
    auto& wheel = rim.addComponent<game::SteeringWheel>();
    wheel.wheel = &picture.object();
    wheel.sensetivity = 0.5f;
    wheel.maxAngle = 90.0f;
    outWheel = &wheel;
    return group;
}

SceneObject& buildLeftRightButtons(SceneObject& parent) {
    SceneObject& group = makeFill(parent, "LeftRightButtons");
    makeControl(group, "Right", anchor::BottomLeft, {95, -95}, {150, 150}, "<", 64, kPadColor, Type::Holdable);
    makeControl(group, "Left", anchor::BottomLeft, {270, -95}, {150, 150}, ">", 64, kPadColor, Type::Holdable);
    return group;
}

SceneObject& buildPedals(SceneObject& parent) {
    SceneObject& group = makeFill(parent, "Pedals");
    SceneObject& gas = makeControl(group, "Gas Pedal", anchor::BottomRight, {-90, -120}, {120, 200}, "GAS", 26,
                                   engine::Color::rgba8(40, 120, 70, 200), Type::Holdable, 1.0f);
    gas.child(0)->addComponent<game::GasPedalScript>();
    SceneObject& reverse = makeControl(group, "Reverse Pedal", anchor::BottomRight, {-225, -95}, {110, 150}, "BRAKE\nREV",
                                       20, engine::Color::rgba8(140, 50, 45, 200), Type::Holdable, 1.0f);
    reverse.child(0)->addComponent<game::ReversePedalScript>();
    return group;
}

// The walking controls: the joystick on the left, the look field on the right
// and the way back to the car where the walk button was.
SceneObject& buildWalkingControls(SceneObject& parent) {
    SceneObject& group = makeFill(parent, "WalkingControls");
    SceneObject& stick = makePanel(group, "WalkJoystick", anchor::BottomLeft, {170, -150}, {220, 220});
    engine::UiImage& back = makeImage(stick, "Background", anchor::Center, {0, 0}, {220, 220},
                                      engine::Color::rgba8(24, 30, 40, 140), discSprite());
    engine::UiImage& handle = makeImage(stick, "Handle", anchor::Center, {0, 0}, {90, 90}, kPadLight, discSprite());
    handle.raycastTarget = false;
    auto& joystick = stick.addComponent<game::FixedJoystick>();
    joystick.background = back.object().getComponent<engine::RectTransform>();
    joystick.handle = handle.object().getComponent<engine::RectTransform>();
    joystick.type = Type::Holdable;

    // Under the minimap, which stands above it at the top right, on the
    // shortest canvas too (21:9).
    SceneObject& look = makePanel(group, "LookField", anchor::BottomRight, {-260, -150}, {480, 268});
    makeImage(look, "Area", anchor::Center, {0, 0}, {480, 268}, engine::Color::rgba8(255, 255, 255, 12));
    makeText(look, "Hint", "drag to look", anchor::Bottom, {0, -20}, {300, 26}, 20,
             engine::Color::rgba8(235, 240, 248, 120));
    look.addComponent<game::FixedTouchField>().type = Type::Holdable;

    makeControl(group, "Walk", anchor::TopLeft, {52, 170}, {90, 60}, "DRIVE", 20, kPadLight);
    group.setActive(false);
    return group;
}

// On foot: an upright character with the first-person camera at eye height.
SceneObject& buildWalker(engine::Scene& scene) {
    SceneObject& walker = scene.createObject("Walker");
    walker.addComponent<engine::CharacterController>();
    auto& walking = walker.addComponent<game::WalkingCharacter>();
    SceneObject& head = walker.createChild("WalkerCamera");
    head.setTag("MainCamera");
    head.setLocalPosition({0.0f, 1.65f, 0.0f});
    head.addComponent<engine::Camera>().farClip = 1500.0f;
    walking.head = &head;
    walker.setActive(false);
    return walker;
}

}  // namespace

void buildDrivingControls(engine::Scene& scene, SceneObject& page, game::GameMenuManager& hud) {
    SceneObject& driving = makeFill(page, "DrivingControls");
    game::SteeringWheel* wheel = nullptr;
    SceneObject& wheelGroup = buildSteeringWheel(driving, wheel);
    SceneObject& buttons = buildLeftRightButtons(driving);
    makeControl(driving, "Brake", anchor::BottomRight, {-355, -75}, {110, 90}, "HAND\nBRAKE", 20, kPadColor);
    makeControl(driving, "Horn", anchor::BottomRight, {-355, -180}, {96, 80}, "HORN", 20, kPadColor, Type::Holdable);

    makeControl(driving, "Refresh", anchor::TopLeft, {140, 52}, {76, 76}, "FIX", 22);
    makeControl(driving, "Switch Camera", anchor::TopLeft, {228, 52}, {76, 76}, "CAM", 22);
    makeControl(driving, "FrontLights", anchor::TopLeft, {316, 52}, {76, 76}, "LIGHTS", 18);
    hud.lightsOnOff = &onOffLabel(driving, "LightsOnOff", anchor::TopLeft, {316, 104}, false);
    makeControl(driving, "DriftMode", anchor::TopLeft, {404, 52}, {76, 76}, "DRIFT", 20);
    hud.driftOnOff = &onOffLabel(driving, "DriftOnOff", anchor::TopLeft, {404, 104}, false);

    makeControl(driving, "Grip", anchor::TopRight, {-300, 48}, {90, 60}, "GRIP", 20);
    hud.gripOnOff = &onOffLabel(driving, "GripOnOff", anchor::TopRight, {-300, 96}, false);
    makeControl(driving, "Abs", anchor::TopRight, {-200, 48}, {90, 60}, "ABS", 20);
    hud.absOnOff = &onOffLabel(driving, "AbsOnOff", anchor::TopRight, {-200, 96}, false);
    makeControl(driving, "Esp", anchor::TopRight, {-100, 48}, {90, 60}, "ESP", 20);
    hud.espOnOff = &onOffLabel(driving, "EspOnOff", anchor::TopRight, {-100, 96}, false);

    SceneObject& pedals = buildPedals(page);
    SceneObject& walking = buildWalkingControls(page);
    makeControl(page, "Pause", anchor::TopLeft, {52, 52}, {76, 76}, "II", 30);
    SceneObject& walk = makeControl(page, "Walk", anchor::TopLeft, {52, 170}, {90, 60}, "WALK", 20, kPadLight);
    hud.walkButtonImage = walk.child(0)->getComponent<engine::UiImage>();
    walk.find("Label")->addComponent<FadingLabel>().picture = hud.walkButtonImage;

    // A small wheel beside the speedometer that turns with the steering.
    SceneObject& indicator = makePanel(page, "SteeringIndicator", anchor::Bottom, {-170, -60}, {44, 44});
    makeImage(indicator, "Ring", anchor::Center, {0, 0}, {44, 44}, engine::Color::rgba8(200, 210, 225, 180), ringSprite())
        .raycastTarget = false;
    makeImage(indicator, "Mark", anchor::Top, {0, 6}, {6, 14}, kAccent).raycastTarget = false;
    indicator.addComponent<game::SteeringWheelScript>();

    SceneObject& walker = buildWalker(scene);

    SceneObject& input = scene.createObject("InputManager");
    input.addComponent<game::InputManager>().steeringWheel = wheel;
    input.addComponent<game::KeyboardInput>();
    auto& switcher = input.addComponent<game::ControlTypeSwitcher>();
    switcher.controlTypes = &driving;
    switcher.pedals = &pedals;
    switcher.myJoystick = &walking;
    switcher.target = &walker;
    switcher.steeringWheel = &wheelGroup;
    switcher.leftRightButtons = &buttons;
    switcher.walkButton = &walk;  // known from the start, so that a "Walk" from the keys hides it too
}

}  // namespace content::gamescene
