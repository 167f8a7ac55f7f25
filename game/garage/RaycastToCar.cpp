/*
 * Turns pointer presses into car choices by casting a ray from the main camera. update() first
 * stores the name of the part hit as a body or a customise part, then acts on it by game phase:
 * before the start it opens the world chooser or files a "Customize" touch, in play it waits for
 * the release. getSelectedCarName() is more than a query, as it also points the hub at the car
 * hit. The trigger callbacks remember the display car whose panel update() fades out.
 */
#include "game/garage/RaycastToCar.h"

#include <string_view>

#include "game/core/GameManager.h"
#include "game/core/Registry.h"
#include "game/driving/InputManager.h"
#include "game/garage/CarSelect.h"
#include "game/garage/CarView.h"
#include "game/garage/MainMenuManager.h"
#include "game/garage/testingVehicle.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Graphics.h"

namespace game {

namespace {

constexpr std::string_view kCustomize = "Customize";

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

std::string withoutCustomize(std::string text) {
    // The search resumes where the text was cut, so repeated words go too: "RedCustomize" becomes
    // "Red".
    for (size_t at = text.find(kCustomize); at != std::string::npos; at = text.find(kCustomize, at))
        text.erase(at, kCustomize.size());
    return text;
}

bool isDisplayCarLayer(int layer) { return layer == 8 || layer == 30; }

testingVehicle* panelOf(engine::Collider& c) { return c.object().getComponent<testingVehicle>(); }

}  // namespace

std::string RaycastToCar::getSelectedCarName() {
    engine::Camera* camera = engine::Camera::main();
    engine::PhysicsWorld* world = engine::PhysicsWorld::currentOrNull();
    if (!camera || !world) return {};
    const engine::Ray ray = camera->screenPointToRay(engine::Input::pointerPosition());
    engine::RaycastHit hit;
    if (!world->raycast(ray.origin, ray.direction, hit, kMaxDistance, kShowroomMask) || !hit.collider) return {};
    engine::SceneObject& part = hit.collider->object();
    engine::SceneObject* root = &part;
    // A part with fewer than four ancestors leaves root null, which cannot match a car the
    // carousel names.
    for (int i = 0; i < kFourLevels && root; ++i) root = root->parent();
    if (!isCarInView(root)) return {};
    // Closing the tuning screen finds the showroom car through this reference, so it changes only
    // after the hit has passed the view test.
    MainMenuManager::Instance().currentCustomizableGarageCarRefference = root;
    return part.name();
}

bool RaycastToCar::isCarInView(const engine::SceneObject* carRoot) {
    const CarSelect* carousel = CarSelect::instance;
    if (!carousel) return true;
    const engine::SceneObject* named = carousel->selectedVehicle();
    return !named || carRoot == named;
}

bool RaycastToCar::pressReachedCars() const {
    if (!viewArea) return true;
    return viewArea->pressedThisFrame();
}

void RaycastToCar::update() {
    MainMenuManager& garage = MainMenuManager::Instance();
    if (garage.blockRaycast) return;
    const bool pressed = engine::Input::primaryDown() && pressReachedCars();
    if (pressed) {
        const std::string n = getSelectedCarName();
        // A press that met no car ends the frame's work here and leaves both stored names as they
        // were.
        if (n.empty()) return;
        if (endsWith(n, kCustomize))
            customizeableCarName = n;
        else
            carName = n;
    }

    const Enums::GamePhase phase = GameManager::instance().gamePhase;
    if (phase == Enums::GamePhase::NotStarted && pressed) {
        const std::string n = getSelectedCarName();
        // The press above stored this same name in one of the two fields, so the comparison tells
        // a body from a customise part.
        if (n == carName) {
            engine::Log::info("START GAME");
            garage.blockRaycast = true;
            Registry::setSelectedVehicle(carName);
            if (engine::SceneObject* layer = garage.joystickCanvas.get()) layer->setActive(false);
            if (engine::SceneObject* chooser = garage.chooseSceneCanvas.get()) chooser->setActive(true);
        } else if (n == customizeableCarName) {
            // Carries the name with its suffix, because the tuning screen looks up the car's
            // template under that full name; only the title drops it.
            auto info = std::make_shared<InputManager::ClickInfo>(customizeableCarName);
            InputManager::registerTouch(kCustomize, info);
            if (engine::UiText* title = garage.menuName.get()) title->setText(withoutCustomize(n));
        }
    }

    // In play the tap completes on release, when the name under the pointer must equal the stored
    // one.
    if (phase == Enums::GamePhase::Playing && engine::Input::primaryUp() && carName == getSelectedCarName()) {
        InputManager::registerTouch(carName);
        // Keeps later releases over the same car from matching until a new press stores its name.
        carName = "UNKNOWN";
        if (engine::Collider* c = carCollider.get()) {
            if (testingVehicle* panel = panelOf(*c)) panel->fadeOut();
        }
    }
}

void RaycastToCar::onTriggerEnter(engine::Collider& other) {
    if (!isDisplayCarLayer(other.object().layer())) return;
    carCollider = &other;
    if (testingVehicle* panel = panelOf(other)) panel->fadeIn();
}

void RaycastToCar::onTriggerExit(engine::Collider& other) {
    if (!isDisplayCarLayer(other.object().layer())) return;
    if (testingVehicle* panel = panelOf(other)) panel->fadeOut();
}

}  // namespace game
