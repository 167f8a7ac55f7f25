/*
 * Records how a vehicle template was built and then writes the car record's look and tuning over
 * it. onCreate has to take the scales, spring, dampers and corner heights before it calls
 * initialize(), because the set-up steps overwrite those same properties and later calls compute
 * from the saved copies. initialize() puts the record into GameManager, from where each step
 * fetches it again, and runs body, wheels and colours in that order. Both setupVehicleWheels and
 * showWheelSize size the wheels through parentScaleFor and finish with standOnTyres, which keeps
 * the drawn wheel, the physics wheel and the ground height in step.
 */
#include "game/vehicle/VehicleCustomizer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "game/core/GameManager.h"
#include "game/garage/MainMenuManager.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Templates.h"

namespace game {

namespace {

// The search resumes where the text was cut, so repeats go too: "Aston(Clone)(Clone)" becomes
// "Aston". The searched text must not be empty, since an empty match would be found forever.
void eraseAll(std::string& text, std::string_view what) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
}

// substr stops at the end of the text, so a text shorter than the prefix simply compares unequal.
bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

void VehicleCustomizer::onCreate() {
    wheelRotationArray = {engine::quatXYZW(0, 0, 0, 0), engine::quatXYZW(0, 0, 0, 0), engine::quatXYZW(0, 180, 0, 0),
                          engine::quatXYZW(0, 180, 0, 0)};
    if (engine::MeshRenderer* r = bodyColorRenderer.get()) bodyColorMaterial = &r->material();
    if (engine::MeshRenderer* r = windowGlassRenderer.get()) windowGlassMaterial = &r->material();

    thisCarName = object().name();
    eraseAll(thisCarName, "(Clone)");
    // Before the game starts, "AstonCustomize(Clone)" is reduced to "Aston"; in any other phase
    // the word "Customize" stays in the lookup name.
    if (GameManager::instance().gamePhase == Enums::GamePhase::NotStarted) eraseAll(thisCarName, "Customize");

    // Wheel 0 stands for all four: its scales are the reference for every wheel in parentScaleFor.
    if (const engine::SceneObject* parent = wheelParents[0].get()) {
        templateParentScale = parent->localScale().x;
        if (const engine::SceneObject* root = parent->parent()) templateRootScale = root->localScale().x;
    }
    for (size_t k = 0; k < kWheelCount; ++k) {
        // One physics wheel is enough to mark the vehicle as driven, which turns standOnTyres off.
        m_hasPhysicsWheels = m_hasPhysicsWheels || wheelColliders[k];
        const engine::SceneObject* parent = wheelParents[k].get();
        // The corner is two levels above the wheel parent: parent, root, corner. standOnTyres
        // climbs the same chain.
        const engine::SceneObject* root = parent ? parent->parent() : nullptr;
        if (const engine::SceneObject* corner = root ? root->parent() : nullptr)
            m_cornerHeights[k] = corner->localPosition().y;
    }
    if (engine::WheelCollider* w = wheelColliders[0].get()) wheelCollidersSpringValue = w->suspensionSpring.spring;
    for (int i = 0; i < kWheelCount; ++i) {
        if (engine::WheelCollider* w = wheelColliders[static_cast<size_t>(i)].get())
            copyOfWheelCollidersDamperValue[static_cast<size_t>(i)] = w->suspensionSpring.damper;
    }
    initialize();
}

void VehicleCustomizer::initialize() {
    alreadyInitialized = true;
    // Assigned even when nothing is found, so this vehicle never picks up the record of one set up
    // before it.
    GameManager::instance().carDataHolder = MainMenuManager::Instance().findCar(thisCarName);
    if (!GameManager::instance().carDataHolder && usesCarRecord()) {
        engine::Log::warningf("VehicleCustomizer: no car data for \"{}\"; the vehicle keeps its template's look",
                              thisCarName);
    }
    // The body goes first because standOnTyres, in the wheel step, shifts it from where it stands.
    // With a body height of 0.1 and a lift of 0.05, the first run sets 0.1 and then adds 0.05; a
    // second run sets 0.15 and adds nothing.
    setupVehicleBody();
    setupVehicleWheels();
    setupVehicleColors();
}

CarDataHolder* VehicleCustomizer::record() { return GameManager::instance().carDataHolder; }

void VehicleCustomizer::publishWheelColliders() const {
    GameManager& gm = GameManager::instance();
    if (gm.gamePhase != Enums::GamePhase::Started) return;
    gm.wheelColliders.assign(wheelColliders.begin(), wheelColliders.end());
}

bool VehicleCustomizer::partTemplateExists(const std::string& path, const char* what, std::string_view prefix) const {
    if (startsWith(path, prefix) && engine::Templates::has(path)) return true;
    engine::Log::warningf("VehicleCustomizer: no {} template at \"{}\" for \"{}\"; the wheels keep their {}s", what,
                          path, thisCarName, what);
    return false;
}

void VehicleCustomizer::removeFittedParts(engine::SceneObject& wheelParent, bool disks, bool tyres) {
    for (engine::SceneObject* child : wheelParent.children()) {
        const std::string& name = child->name();
        if ((disks && startsWith(name, "Disk")) || (tyres && startsWith(name, "Tyre"))) engine::Engine::current().destroy(child);
    }
}

void VehicleCustomizer::rememberTemplateDisk(size_t k, engine::SceneObject& wheelParent) {
    // A disk already held is kept, so a repeated set-up does not search again.
    if (currentDisks[k]) return;
    for (engine::SceneObject* child : wheelParent.children()) {
        if (startsWith(child->name(), "Disk")) {
            currentDisks[k] = child;
            return;
        }
    }
}

engine::SceneObject* VehicleCustomizer::fitPart(const std::string& path, engine::SceneObject& wheelParent,
                                                const engine::Vec3& localScale, const engine::Vec3& localPosition,
                                                const engine::Quat& localRotation) {
    engine::SceneObject* part = engine::Engine::current().instantiate(path, &wheelParent);
    // The caller stores this null in currentDisks, and the colour step then passes over that
    // wheel.
    if (!part) return nullptr;
    part->setLocalScale(localScale);
    part->setLocalPosition(localPosition);
    part->setLocalRotation(localRotation);
    return part;
}

// With percent 20, balance 0.75 and suspension 50, the position is 40 × 0.75 - 20 = 10 and the
// reduction is 10 × 50 / 100 = 5, taken from wheels 2 and 3. Balance 0.25 gives -10 and takes the
// same 5 from wheels 0 and 1.
float VehicleCustomizer::balancedDamper(float templateDamper, int wheelIndex, float suspensionBalance, float suspension,
                                        float percent) {
    // The balance position in [-percent, percent], rounded to one decimal (ties to even).
    float r1 = (percent + percent) * suspensionBalance - percent;
    r1 = static_cast<float>(std::nearbyint(static_cast<double>(r1) * 10.0) / 10.0);
    // The exact middle counts as 1, so the rear pair still loses suspension / 100 there, for
    // example 0.5 at suspension 50.
    const float a = r1 == 0.0f ? 1.0f : r1;
    const float s = std::fabs(a * suspension / 100.0f);
    float damper = templateDamper;
    if ((a > 0.0f && wheelIndex >= 2) || (a < 0.0f && wheelIndex <= 1)) damper -= s;
    // A damper below zero would push the wheel on instead of calming it.
    return std::max(damper, 0.0f);
}

float VehicleCustomizer::largestWheelRadius(const CarDataHolder& data) {
    float largest = 0.0f;
    // A NaN entry is passed over, because std::max returns its first argument when the comparison
    // fails.
    for (float r : data.wheelColliderSize) largest = std::max(largest, r);
    return largest;
}

// With a template radius of 0.4, both template scales 1 and a root scale of 1.28, the tyre would
// be drawn at 0.512; a wanted radius of 0.48 then gives 0.48 / 0.512 = 0.9375.
float VehicleCustomizer::parentScaleFor(float radius, float rootScale, float fallback) const {
    // drawn = templateWheelRadius × (root / templateRoot) × (parent / templateParent)
    const float drawnAtTemplateParent =
        templateRootScale > 0.0f ? templateWheelRadius * rootScale / templateRootScale : 0.0f;
    // Written as negated comparisons so that NaN also ends in the fallback, as zero and negative
    // values do.
    if (!(drawnAtTemplateParent > 0.0f) || !(radius > 0.0f) || !std::isfinite(radius)) return fallback;
    return templateParentScale * radius / drawnAtTemplateParent;
}

void VehicleCustomizer::showWheelSize(const CarDataHolder* data, float rootScale, float radius,
                                      float fallbackParentScale) {
    const float r = data ? std::min(radius, largestWheelRadius(*data)) : radius;
    for (size_t k = 0; k < kWheelCount; ++k) {
        if (engine::SceneObject* parent = wheelParents[k].get()) {
            if (engine::SceneObject* root = parent->parent()) root->setLocalScale(engine::Vec3(rootScale));
            const float fallback = fallbackParentScale > 0.0f ? fallbackParentScale : parent->localScale().x;
            parent->setLocalScale(engine::Vec3(parentScaleFor(r, rootScale, fallback)));
        }
        if (engine::WheelCollider* w = wheelColliders[k].get()) w->radius = r;
    }
    standOnTyres(r);
}

void VehicleCustomizer::standOnTyres(float radius) {
    if (m_hasPhysicsWheels || !(templateWheelRadius > 0.0f) || !std::isfinite(radius)) return;
    const float lift = radius - templateWheelRadius;
    // The body moves by the change since the last call, while the corners are set from their built
    // heights. Repeating a radius therefore moves nothing.
    const float by = lift - m_groundLift;
    if (by == 0.0f) return;
    m_groundLift = lift;
    for (size_t k = 0; k < kWheelCount; ++k) {
        engine::SceneObject* parent = wheelParents[k].get();
        engine::SceneObject* root = parent ? parent->parent() : nullptr;
        if (engine::SceneObject* corner = root ? root->parent() : nullptr) {
            const engine::Vec3 p = corner->localPosition();
            corner->setLocalPosition({p.x, m_cornerHeights[k] + lift, p.z});
        }
    }
    if (engine::SceneObject* b = body.get()) b->setLocalPosition(b->localPosition() + engine::Vec3(0.0f, by, 0.0f));
}

void VehicleCustomizer::setupVehicleWheels() {
    publishWheelColliders();
    CarDataHolder* data = record();
    if (!data) return;

    const std::string diskPath = data->getSelectedCarDiskPath();
    const std::string tyrePath = data->getSelectedCarTyrePath();
    const float t = data->getWheelThickness();
    const float d = data->getWheelPosDepenceOfThickness();
    const float rootScale = data->getWheelRootSize();
    // Without a disk path the step ends here, leaving tyres, scales and physics wheels untouched
    // as well.
    if (diskPath.empty()) return;

    const bool fitDisks = partTemplateExists(diskPath, "disk", kDiskPathPrefix);
    const bool fitTyres = partTemplateExists(tyrePath, "tyre", kTyrePathPrefix);
    const float radius = std::min(data->getWheelRadius(), largestWheelRadius(*data));
    const float storedParentScale = data->getWheelParentSize();
    const float balance = data->getSuspensionBalance();
    const float suspension = data->getSuspension();
    const float percent = MainMenuManager::Instance().suspensionPercent;

    for (int i = 0; i < kWheelCount; ++i) {
        const auto k = static_cast<size_t>(i);
        engine::SceneObject* parent = wheelParents[k].get();
        if (parent) {
            removeFittedParts(*parent, fitDisks, fitTyres);
            engine::SceneObject* root = parent->parent();
            // A stored root scale of 0 would make the wheel vanish, so the root keeps its present
            // scale.
            if (root && rootScale != 0.0f) root->setLocalScale(engine::Vec3(rootScale));
            const engine::Vec3 offset(i >= 2 ? -d : d, 0.0f, 0.0f);
            // Thickness stretches only x, the same axis as the offset, so the wheel gets wider
            // without changing its radius.
            const engine::Vec3 widthScale(t, 1.0f, 1.0f);
            if (fitDisks)
                currentDisks[k] = fitPart(diskPath, *parent, widthScale, offset, wheelRotationArray[k]);
            else
                rememberTemplateDisk(k, *parent);
            // Read back from the object, so the parent scale also fits a root that was left
            // unchanged above.
            const float rootNow = root ? root->localScale().x : templateRootScale;
            parent->setLocalScale(engine::Vec3(parentScaleFor(radius, rootNow, storedParentScale)));
            if (fitTyres) fitPart(tyrePath, *parent, widthScale, offset, wheelRotationArray[k]);
        }
        if (engine::WheelCollider* wheel = wheelColliders[k].get()) {
            wheel->radius = radius;
            // Starts from the damper saved on creation; using the wheel's current one would lower
            // it further on every initialize().
            const float damper = balancedDamper(copyOfWheelCollidersDamperValue[k], i, balance, suspension, percent);
            wheel->suspensionSpring = engine::JointSpring{wheelCollidersSpringValue, damper, 0.0f};
        }
    }
    standOnTyres(radius);
}

void VehicleCustomizer::setupVehicleBody() {
    engine::SceneObject* b = body.get();
    CarDataHolder* data = record();
    if (!b || !data) return;
    // Includes the present ground lift, because standOnTyres adds nothing when the wheel size has
    // not changed.
    b->setLocalPosition({b->localPosition().x, data->getBodyHeight() + m_groundLift, 0.0f});
}

void VehicleCustomizer::setupVehicleColors() {
    CarDataHolder* data = record();
    if (!data) return;
    if (bodyColorMaterial) bodyColorMaterial->color = data->getCarSpecificColor(Enums::Colors::Body);
    if (windowGlassMaterial) windowGlassMaterial->color = data->getCarSpecificColor(Enums::Colors::Glass);
    const engine::Color disk = data->getCarSpecificColor(Enums::Colors::Disk);
    const engine::Color caliper = data->getCarSpecificColor(Enums::Colors::Caliper);
    for (size_t i = 0; i < currentDisks.size(); ++i) {
        // Disks fitted by the wheel step are new copies, so they need painting after each set-up.
        if (engine::SceneObject* d = currentDisks[i].get()) {
            if (auto* r = d->getComponent<engine::MeshRenderer>()) r->material().color = disk;
        }
        if (engine::MeshRenderer* c = wheelCaliper[i].get()) c->material().color = caliper;
    }
}

}  // namespace game
