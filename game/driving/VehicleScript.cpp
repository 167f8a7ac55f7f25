/*
 * Runs the extras around driving: it scores jumps, drifts and top speed into the car data holder,
 * shows hints on the HUD, switches drift mode and lamps, and answers water and bonus triggers.
 * update() does the jump and top speed work only in the Playing phase, while drifts, drift mode
 * and lights run in every phase. JumpingTime() comes before Drift() because it sets isJumping,
 * which keeps a flight from counting as a drift. The trigger callbacks work apart from update():
 * sinking moves the car to a repair point, and a bonus is paid out and then destroyed.
 */
#include "game/driving/VehicleScript.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/core/GameManager.h"
#include "game/core/GameScript.h"
#include "game/core/PlayerModel.h"
#include "game/driving/InputManager.h"
#include "game/hud/GameMenuManager.h"
#include "game/services/SoundEffects.h"
#include "game/vehicle/CarDataHolder.h"
#include "game/world/GiveBonusesScript.h"
#include "game/world/PoseAnimation.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphics.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleLights.h"

namespace game {

namespace {

constexpr float kRadToDeg = 57.29577951308232f;

// The unsigned angle between two vectors (degrees, 0…180); 0 when either is
// too short to have a direction.
float angleBetween(const engine::Vec3& a, const engine::Vec3& b) {
    const float lengths = glm::length(a) * glm::length(b);
    if (lengths < 1e-15f) return 0.0f;
    // Rounding can push the quotient slightly past 1 for parallel vectors, where acos would return
    // NaN, hence the clamp. Example: (1, 0, 1) against (0, 0, 1) gives 1 / 1.414 = 0.707, which is
    // 45 degrees.
    return std::acos(std::clamp(glm::dot(a, b) / lengths, -1.0f, 1.0f)) * kRadToDeg;
}

// --- the HUD's hint line and labels (each skipped without a HUD) ---

bool hudRepairing() {
    const GameMenuManager* hud = GameMenuManager::instance;
    return hud && hud->isRepairing;
}

// A HUD that can run routines (a hidden one cannot).
GameMenuManager* liveHud() {
    GameMenuManager* hud = GameMenuManager::instance;
    return hud && hud->isActiveAndEnabled() ? hud : nullptr;
}

// Shows the hint line at full alpha at once, then lets the HUD write and pop it.
void hudShowHint(Enums::Bonuses kind, std::int32_t count) {
    GameMenuManager* hud = liveHud();
    if (!hud) return;
    if (engine::UiText* text = hud->hintText.get()) engine::tween::fade(*text, 1.0f, 0.0f);
    if (engine::UiImage* icon = hud->hintIcon.get()) engine::tween::fade(*icon, 1.0f, 0.0f);
    // The HUD runs the routine, so it goes with the HUD.
    hud->startShowHint(kind, count);
}

void hudHideHint() {
    if (GameMenuManager* hud = liveHud()) hud->startHideHint();
}

// The member pointer picks the HUD's text field, so one function serves both the drift and the
// lights label.
void hudLabel(engine::Ref<engine::UiText> GameMenuManager::*label, bool on) {
    if (GameMenuManager* hud = GameMenuManager::instance) GameMenuManager::setOnOffLabel((hud->*label).get(), on);
}

}  // namespace

engine::VehicleController* VehicleScript::currentVehicle() const {
    // Once a GameScript exists its answer is final, even when it has no car yet; the controller on
    // this object is used only where there is no GameScript.
    if (const GameScript* controller = GameScript::instance) return controller->currentVehicleController.get();
    return object().getComponent<engine::VehicleController>();
}

void VehicleScript::start() {
    driftMode = false;
    lightsStart();
}

void VehicleScript::update() {
    GameManager& gm = GameManager::instance();
    if (gm.gamePhase == Enums::GamePhase::Playing) {
        // The body is released to physics once, in the first Playing frame that has a car. Until a
        // car turns up the flag stays false and the check repeats.
        if (!kinematicSetted) {
            if (engine::VehicleController* car = currentVehicle()) {
                kinematicSetted = true;
                if (engine::Rigidbody* body = car->rigidbody()) body->setKinematic(false);
            }
        }
        JumpingTime();
        TopSpeed();
    }
    if (InputManager::getSingleTouchBool("DriftMode")) {
        SoundEffects::play(&SoundEffects::buttonClick2);
        driftMode = !driftMode;
        DriftMode();
    }
    Drift();
    lightsUpdate();
}

// --- jumps ---

void VehicleScript::JumpingTime() {
    GameManager& gm = GameManager::instance();
    // An empty wheel reference is not counted as detached, so the car is in the air only when
    // exactly four existing wheels are off the ground.
    for (const engine::Ref<engine::WheelCollider>& wheel : gm.wheelColliders) {
        if (const engine::WheelCollider* w = wheel.get(); w && !w->isGrounded()) ++countOfDetachedWheels;
    }
    isOnAir = countOfDetachedWheels == 4;
    if (isOnAir && !hudRepairing()) {
        const float now = engine::Time::time();
        // Zero means that no flight is being timed; the landing branch puts it back, so each
        // flight is timed from its own first frame.
        if (jumpTimer == 0.0f) jumpTimer = now;
        isJumping = true;
        const engine::SceneObject* roof = top.get();
        const engine::SceneObject* floor = bottom.get();
        // Without both marker objects the car is taken to be upright; with them, time spent on its
        // roof scores nothing.
        const bool upright = !roof || !floor || roof->worldPosition().y > floor->worldPosition().y;
        if (upright && now - jumpTimer >= duration) {
            // Runs every frame once the flight has lasted for duration, so the count measures
            // frames beyond that time and not separate jumps.
            ++jumpCounter;
            hudShowHint(Enums::Bonuses::Jump, jumpCounter);
            if (gm.carDataHolder) gm.carDataHolder->setMaxJumpCount(jumpCounter);
        }
    } else {
        jumpTimer = 0.0f;
        jumpCounter = 0;
        isJumping = false;
        hudHideHint();
    }
    // The count is a member, so it must return to 0 here or the next frame would add to this
    // frame's wheels.
    countOfDetachedWheels = 0;
}

// --- top speed ---

void VehicleScript::TopSpeed() {
    const engine::VehicleController* car = currentVehicle();
    if (!car || engine::Time::timeScale() <= 0.0f || GameManager::instance().isGameFinished) return;
    // Falling is not driving: the figure counts with a wheel on the ground.
    if (car->groundedWheelCount() == 0) return;
    // The figure is taken from the absolute speed, so driving backwards counts as well. The factor
    // 3.6 turns metres per second into kilometres per hour.
    const long shown = GameScript::speedometerValue(std::fabs(car->speed()), 3.6f);
    if (shown > runTopSpeed) {
        runTopSpeed = shown;
        runTopSpeedStored = false;
    } else if (!runTopSpeedStored && shown <= runTopSpeed - kTopSpeedSettle) {
        // The record is written only after the speed has dropped by kTopSpeedSettle below the
        // best, so a steady acceleration does not store a new value for every step on the way up.
        storeTopSpeed();
    }
}

void VehicleScript::storeTopSpeed() {
    if (runTopSpeedStored) return;
    runTopSpeedStored = true;
    GameManager& gm = GameManager::instance();
    // The cap keeps the long value within the range of the 32-bit record.
    const auto best = static_cast<std::int32_t>(std::min<long>(runTopSpeed, 100000));
    if (gm.carDataHolder) gm.carDataHolder->setMaxSpeedCount(best);
}

// Saves a best that is still waiting for the speed to drop; if it was stored already, the call
// returns at once.
void VehicleScript::onDisable() { storeTopSpeed(); }

// --- drifts ---

void VehicleScript::Drift() {
    const engine::VehicleController* car = currentVehicle();
    const engine::Rigidbody* body = car ? car->rigidbody() : nullptr;
    if (!body) return;
    const engine::Vec3 velocity = body->velocity();
    // The squared length is compared, so 0.01 stands for a speed of 0.1. Below that the direction
    // of travel is too uncertain to measure a drift angle.
    if (glm::dot(velocity, velocity) <= 0.01f) return;
    const float now = engine::Time::time();
    if (angleBetween(velocity, car->object().forward()) >= kDriftAngle && car->speedKmh() > kDriftSpeed && !isJumping) {
        // Each drifting frame restarts the hold time and adds one to the count, so short breaks up
        // to kDriftHold continue the same drift.
        driftTimer = now;
        ++driftCounter;
        hudShowHint(Enums::Bonuses::Drift, driftCounter);
        GameManager& gm = GameManager::instance();
        if (gm.carDataHolder) gm.carDataHolder->setMaxDriftCount(driftCounter);
    }
    if (now - driftTimer > kDriftHold) {
        driftCounter = 0;
        driftTimer = 0.0f;
    }
}

// --- drift mode ---

void VehicleScript::DriftMode() {
    hudLabel(&GameMenuManager::driftOnOff, driftMode);
    if (engine::VehicleController* car = currentVehicle()) {
        engine::VehicleSettings& s = car->settings;
        s.driftMode = driftMode;
        if (driftMode) {
            s.steeringAssist = false;
            s.tractionControl = true;
            // These three are saved before they are overwritten, and switching off puts them back.
            // The off branch therefore relies on an earlier switch-on with the same car.
            cacheingSteeringAssistRatio = s.steeringAssistRatio;
            cacheingAntiRoll = s.antiRoll;
            cacheingDriveBalance = s.driveBalance;
            s.steeringAssistRatio = kDriftSteeringAssistRatio;
            s.antiRoll = kDriftAntiRoll;
            s.driveBalance = kDriftDriveBalance;
        } else {
            s.steeringAssist = true;
            s.tractionControl = false;
            s.steeringAssistRatio = cacheingSteeringAssistRatio;
            s.antiRoll = cacheingAntiRoll;
            s.driveBalance = cacheingDriveBalance;
        }
    }
    // The HUD reads these as presses of its assist buttons: it flips both
    // assists once more and shows their labels.
    InputManager::registerTouch("Grip");
    InputManager::registerTouch("Esp");
}

// --- repair points ---

void VehicleScript::goToNearChechkpoint() {
    // Moves the car to the repair point nearest in a straight line, takes over that point's
    // rotation and stops all motion. Without a car or a point nothing moves, but the flag is still
    // cleared at the end, so the next water contact can try again.
    engine::VehicleController* car = currentVehicle();
    const std::vector<engine::SceneObject*> points = engine::Engine::current().findObjectsWithTag("RepairPoint");
    if (car && !points.empty()) {
        engine::SceneObject& o = car->object();
        const engine::Vec3 p = o.worldPosition();
        const engine::SceneObject* nearest = points.front();
        float best = glm::distance(p, nearest->worldPosition());
        for (const engine::SceneObject* point : points) {
            const float d = glm::distance(p, point->worldPosition());
            if (d < best) {
                best = d;
                nearest = point;
            }
        }
        const engine::Vec3 b = bottom ? bottom->worldPosition() : p;
        // The car's origin keeps its present offset from the bottom marker. With the origin at
        // height 1.0, the marker at 0.6 and the point at 10, the origin goes to 10.4 and the
        // marker's old offset lands on the point.
        o.setWorldPose(p - b + nearest->worldPosition(), nearest->worldRotation());
        if (engine::Rigidbody* body = car->rigidbody()) {
            // Without this the speed and spin from before the move would carry on at the new
            // place.
            body->setVelocity(engine::Vec3(0.0f));
            body->setAngularVelocity(engine::Vec3(0.0f));
        }
    }
    engine::Log::info("<color=green>repairPointPositions found</color>" + std::to_string(points.size()));
    goingToNearPosition = false;
}

// --- water and bonuses ---

void VehicleScript::onTriggerStay(engine::Collider& other) {
    const engine::SceneObject& volume = other.object();
    if (volume.layer() != engine::Layers::nameToLayer("Water")) return;
    engine::Log::verbose("water");
    const engine::SceneObject* roof = top.get();
    // The height of the volume's origin is taken as the water surface: with it at 2.0, a roof at
    // 1.9 counts as sunk and one at 2.1 does not. A car without a top marker is never moved.
    if (roof && roof->worldPosition().y < volume.worldPosition().y && !goingToNearPosition) {
        engine::Log::info("under water");
        goingToNearPosition = true;
        goToNearChechkpoint();
    }
}

void VehicleScript::onTriggerEnter(engine::Collider& other) {
    if (other.object().compareTag("Bonuses")) collectBonus(other.object());
}

void VehicleScript::collectBonus(engine::SceneObject& volume) {
    GiveBonusesScript* bonus = volume.getComponent<GiveBonusesScript>();
    if (!bonus) return;
    // The car's body and its cargo area may both enter in one step: switching
    // the bonus's volumes off at once pays it only once.
    std::vector<engine::Collider*> colliders;
    volume.getComponentsInChildren<engine::Collider>(colliders, true);
    bool live = false;
    for (engine::Collider* c : colliders) {
        // The old state must be read before the collider is switched off. If none was still on, an
        // earlier contact has already paid this bonus and the function stops.
        live = live || c->enabled();
        c->setEnabled(false);
    }
    if (!live) return;
    engine::Engine& eng = engine::Engine::current();
    if (!bonus->particle.empty()) {
        if (engine::SceneObject* effect = eng.instantiate(bonus->particle, *volume.scene()))
            effect->setWorldPose(volume.worldPosition(), engine::identityQuat());
    }
    PlayerModel::instance().earnCurrency(bonus->quantity, bonus->bonusType);
    // The whole bonus is the volume's parent, unless that holds other bonuses
    // too (a scatter's holder): then only this one goes.
    engine::SceneObject* whole = volume.parent();
    if (whole) {
        for (const engine::SceneObject* sibling : whole->children()) {
            if (sibling != &volume && sibling->compareTag("Bonuses")) {
                whole = nullptr;
                break;
            }
        }
    }
    // Comes last because the effect's position, the quantity and the type are all read from the
    // volume or its component. A volume without a parent is destroyed by itself.
    eng.destroy(whole ? whole : &volume);
}

// --- lights ---

void VehicleScript::lightsStart() {
    m_lights = object().getComponent<engine::VehicleLights>();
    if (engine::VehicleLights* lights = m_lights.get()) {
        // Lamps already assigned to this script win; only empty references are filled from the
        // VehicleLights component.
        if (!frontLights) frontLights = lights->frontLights;
        if (!brakeLights) brakeLights = lights->brakeLights;
        // The brake lamps follow the reverse pedal from here on, not the brake input.
        lights->automaticBrakeLights = false;
    }
    if (engine::MeshRenderer* r = brakeRenderer.get()) r->material().color = kBrakeLampsOff;
    if (engine::MeshRenderer* r = frontLightsRenderer.get()) r->material().color = kFrontLightsOff;
    showFrontLights(false);
    showBrakeLights(false);
}

void VehicleScript::showFrontLights(bool on) {
    engine::VehicleLights* lights = m_lights.get();
    // When both refer to the same lamps the switch goes through the component; lamps of this
    // script's own are switched by activating their object.
    if (lights && lights->frontLights == frontLights) {
        lights->setFrontLights(on);
    } else if (engine::SceneObject* o = frontLights.get()) {
        o->setActive(on);
    }
}

void VehicleScript::showBrakeLights(bool on) {
    engine::VehicleLights* lights = m_lights.get();
    if (lights && lights->brakeLights == brakeLights) {
        lights->setBrakeLights(on);
    } else if (engine::SceneObject* o = brakeLights.get()) {
        o->setActive(on);
    }
}

void VehicleScript::lightsUpdate() {
    if (InputManager::getSingleTouchBool("FrontLights")) {
        SoundEffects::play(&SoundEffects::buttonClick2);
        const engine::SceneObject* o = frontLights.get();
        // The new state is the opposite of what the lamp object shows now, so no separate flag can
        // drift from it. Without a lamp object the result is off.
        const bool on = o ? !o->activeSelf() : false;
        showFrontLights(on);
        hudLabel(&GameMenuManager::lightsOnOff, on);
        if (engine::MeshRenderer* r = frontLightsRenderer.get())
            r->material().color = on ? kFrontLightsOn : kFrontLightsOff;
    }
    if (InputManager::getTouchBool("Reverse Pedal")) {
        if (engine::MeshRenderer* r = brakeRenderer.get()) r->material().color = kBrakeLampsOn;
        showBrakeLights(true);
        if (PoseAnimation* a = brakeAnimation.get()) a->setBool("isBrakeing", true);
        // Remembers that the lamps are lit, so the branch below switches them off once, in the
        // first frame after the pedal is let go.
        braking = true;
    } else if (braking) {
        if (engine::MeshRenderer* r = brakeRenderer.get()) r->material().color = kBrakeLampsOff;
        showBrakeLights(false);
        if (PoseAnimation* a = brakeAnimation.get()) a->setBool("isBrakeing", false);
        braking = false;
    }
}

}  // namespace game
