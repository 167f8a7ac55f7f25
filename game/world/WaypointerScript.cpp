#include "game/world/WaypointerScript.h"

#include <cmath>
#include <optional>

#include "game/core/GameManager.h"
#include "game/core/Registry.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"

namespace game {

namespace {

// The rotation whose forward (+z) axis points along dir, with up as near
// world up as it can be; no rotation for a zero direction.
engine::Quat lookRotation(const engine::Vec3& dir) {
    const float len = glm::length(dir);
    if (len < 1e-6f) return engine::identityQuat();
    const engine::Vec3 z = dir / len;
    engine::Vec3 x = glm::cross(engine::Vec3(0, 1, 0), z);
    if (glm::length(x) < 1e-6f) x = engine::Vec3(1, 0, 0);  // straight up or down
    x = glm::normalize(x);
    const engine::Vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

// While game time runs, the run goes on and there is somewhere to go.
bool wanted() {
    const GameManager& gm = GameManager::instance();
    return engine::Time::timeScale() != 0.0f && !gm.isGameFinished && gm.currentGoal().has_value();
}

}  // namespace

std::string WaypointerScript::distanceReading(float metres) {
    if (!(metres >= 0.0f)) metres = 0.0f;
    if (metres < 995.0f) return std::to_string(std::lround(metres / 5.0f) * 5) + " m";
    const long tenths = std::lround(metres / 100.0f);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " km";
}

void WaypointerScript::start() {
    arrow = object().child(0);
    if (engine::SceneObject* a = arrow.get()) {
        a->setActive(false);
        a->setActive(true);
    }
    updateArrowActivation();
    invokeRepeating([this] { updateArrowActivation(); }, 1.0f, 1.0f);
}

void WaypointerScript::updateArrowActivation() {
    engine::SceneObject* a = arrow.get();
    if (!a) return;
    const bool show = wanted();
    if (a->activeSelf() != show) a->setActive(show);
}

void WaypointerScript::update() {
    const std::optional<engine::Vec3> goal = GameManager::instance().currentGoal();
    const engine::SceneObject* a = arrow.get();
    // Hidden at once when the game stops or the goal lapses; a new goal shows at once too.
    if (a && a->activeSelf() != wanted() && (a->activeSelf() || (goal && !m_hadGoal))) updateArrowActivation();
    m_hadGoal = goal.has_value();
    if (!a || !a->activeSelf() || !goal) {
        showDistance(false, 0.0f);
        return;
    }
    const engine::Vec3 toGoal = *goal - Registry::vehicleCurrentPosition;
    const engine::Vec3 r = engine::toEulerDegrees(lookRotation(toGoal));
    // The registry's camera rotation is all zeros until the driving scene writes it.
    const engine::Quat camera = glm::length(Registry::cameraRotation) > 0.0f ? Registry::cameraRotation
                                                                             : engine::identityQuat();
    const engine::Vec3 c = engine::toEulerDegrees(camera);
    const engine::Quat target = engine::eulerDegrees(r.x - c.x, r.y - c.y, r.z);
    // Turned in its parent's space: as a root object that is the world's, and
    // under the camera (to stay in view) the camera's turn is not counted twice.
    engine::SceneObject& o = object();
    o.setLocalRotation(glm::slerp(o.localRotation(), target, 0.5f));
    showDistance(true, std::hypot(toGoal.x, toGoal.z));
}

void WaypointerScript::onDisable() { showDistance(false, 0.0f); }

void WaypointerScript::showDistance(bool shown, float metres) {
    engine::RectTransform* label = distanceLabel.get();
    if (!label) return;
    engine::SceneObject& o = label->object();
    if (o.activeSelf() != shown) o.setActive(shown);
    if (!shown) {
        m_shownMetres = -1.0f;
        return;
    }
    if (const engine::Camera* view = camera.get()) {
        const engine::SceneObject& eye = view->object();
        bool inFront = false;
        const engine::Vec3 at = object().worldPosition() - eye.up() * labelDrop;
        const engine::Vec2 pixel = view->worldToScreenPoint(at, &inFront);
        if (inFront) label->moveOnScreen(pixel - label->pivotOnScreen());
    }
    engine::UiText* text = distanceText.get();
    if (!text) return;
    // A reading changes once the distance is a metre past the middle between
    // two readings, so that a car standing on the boundary does not flicker it.
    if (m_shownMetres >= 0.0f) {
        const float halfStep = m_shownMetres < 995.0f ? 2.5f : 50.0f;
        if (std::abs(metres - m_shownMetres) < halfStep + 1.0f) return;
    }
    const std::string reading = distanceReading(metres);
    m_shownMetres = metres < 995.0f ? 5.0f * static_cast<float>(std::lround(metres / 5.0f))
                                    : 100.0f * static_cast<float>(std::lround(metres / 100.0f));
    if (text->text() != reading) text->setText(reading);
}

}  // namespace game
