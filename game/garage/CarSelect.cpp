/*
 * Runs the carousel as a queue of waypoints. Next and previous edit the end of path and change
 * step, then enable the component; update walks the rig to the head of path and drops it on
 * arrival. The car headed for is always currentPoint + step wrapped round the ring, so path and
 * step must change together. On reaching that car's point the queue is emptied, the component
 * disables itself and the orbit is allowed again.
 */
#include "game/garage/CarSelect.h"

#include <algorithm>
#include <cmath>

#include "game/core/Registry.h"
#include "game/core/TimerUtil.h"
#include "game/garage/CarView.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"

namespace game {

CarSelect::~CarSelect() {
    // A newer carousel may already have taken over instance, and it must not be cleared then.
    if (instance == this) instance = nullptr;
}

void CarSelect::onDestroy() {
    if (instance == this) instance = nullptr;
}

// Wraps negative values too: Repeat(-1, 5) is -1 + 5 = 4. n must not be 0, so callers check the
// ring size first.
float CarSelect::Repeat(float x, float n) { return std::clamp(x - std::floor(x / n) * n, 0.0f, n); }

int CarSelect::goal() const {
    const int n = ringSize();
    if (n == 0) return 0;
    // A value of exactly n (rounding) is the ring's start again.
    const int g = static_cast<int>(Repeat(static_cast<float>(step + currentPoint), static_cast<float>(n)));
    return g >= n ? 0 : g;
}

// An index outside the list gives nullptr, which goTo treats as a leg already over.
engine::SceneObject* CarSelect::pointAt(const std::vector<engine::Ref<engine::SceneObject>>& points, int index) const {
    if (index < 0 || static_cast<size_t>(index) >= points.size()) return nullptr;
    return points[static_cast<size_t>(index)].get();
}

engine::SceneObject* CarSelect::goalPoint() const { return pointAt(vehiclePoints, goal()); }
engine::SceneObject* CarSelect::selectedVehicle() const { return pointAt(vehicles, goal()); }

// Three pending steps at a base rate of 3 travel at 9 per second, in either direction.
float CarSelect::lerpSpeed() const { return static_cast<float>(step != 0 ? std::abs(step) : 1) * stepLerpSpeed; }

void CarSelect::allowOrbit(bool allowed) {
    if (CarView::instance) CarView::instance->setDragEnabled(allowed);
}

void CarSelect::removeLast() {
    if (!path.empty()) path.pop_back();
}

int CarSelect::indexOfVehicle(std::string_view name) const {
    if (name.empty()) return -1;
    for (size_t i = 0; i < vehicles.size(); ++i) {
        if (const engine::SceneObject* car = vehicles[i].get(); car && car->name() == name) return static_cast<int>(i);
    }
    return -1;
}

void CarSelect::onCreate() {
    instance = this;
    path.clear();
    path.emplace_back(goalPoint());
    setEnabled(false);
    step = 0;
    // The trip in ends on the stored car: it starts from the point before it.
    const std::string saved = Registry::getSavedVehicle();
    const int stored = indexOfVehicle(saved);
    const int opening = std::max(stored, 0);
    // moveNext adds the missing step. Opening on car 0 sets -1 here, which goal() wraps to the
    // last car until step becomes 1.
    currentPoint = opening - 1;
    _goal = opening;
    // A quick start drives its car for that run only: in the garage the stored choice is the selected car again.
    if (stored >= 0) Registry::setString("SelectedVehicleName", saved);
    TimerUtil::releaseSceneHolds();
    moveNext();
}

// A forward press appends two waypoints, the middle point and the next car. Against a backward
// trip it first drops the last two. From car 2 towards car 1 with the middle still ahead, that
// empties path, and the camera returns straight to car 2. With only car 1's point left, the middle
// is already behind, so the way back through it is queued.
void CarSelect::moveNext() {
    engine::Log::verbose("******MOVING NEXT");
    allowOrbit(false);
    const int n = ringSize();
    const size_t count = path.size();
    if (step < 0) {
        removeLast();
        removeLast();
    }
    if (count == 1 || step >= 0) {
        // Read before step changes, as goal() depends on it.
        const int from = goal();
        path.emplace_back(pointAt(middlePoints, from));
        path.emplace_back(pointAt(vehiclePoints, n > 0 ? static_cast<int>(Repeat(static_cast<float>(from + 1), static_cast<float>(n))) % n : 0));
    }
    step += 1;
    if (path.empty()) path.emplace_back(goalPoint());
    setEnabled(true);
}

// Mirrors moveNext. The middle point carries the index of the car gone back to, because
// middlePoints[i] lies between i and i + 1.
void CarSelect::movePrevious() {
    allowOrbit(false);
    const int n = ringSize();
    bool turnBack = true;
    if (step > 0) {
        const size_t count = path.size();
        removeLast();
        removeLast();
        turnBack = count == 1;
    }
    if (turnBack) {
        const int back = n > 0 ? static_cast<int>(Repeat(static_cast<float>(goal() - 1), static_cast<float>(n))) % n : 0;
        path.emplace_back(pointAt(middlePoints, back));
        path.emplace_back(pointAt(vehiclePoints, back));
    }
    step -= 1;
    if (path.empty()) path.emplace_back(goalPoint());
    setEnabled(true);
}

bool CarSelect::goTo(engine::SceneObject* point) {
    engine::SceneObject* rig = camera.get();
    if (!rig || !point) return true;  // nothing to move, or nowhere to go: the leg is over
    const float dt = engine::Time::deltaTime();
    const float t = std::clamp(lerpSpeed() * dt, 0.0f, 1.0f);
    const engine::Vec3 from = rig->worldPosition();
    const engine::Vec3 to = point->worldPosition();
    const engine::Vec3 position = from + (to - from) * t;
    // Normalised linear interpolation along the shorter way round.
    const engine::Quat a = rig->worldRotation();
    engine::Quat b = point->worldRotation();
    // b and -b are the same rotation; flipping the sign avoids turning the long way round.
    if (glm::dot(a, b) < 0.0f) b = -b;
    const engine::Quat rotation = glm::normalize(a + (b - a) * t);
    // Each frame covers only a fraction of what remains, so without this distance the leg would
    // drag on; the rig snaps the rest.
    if (glm::distance(position, to) < kArrivalDistance) {
        rig->setWorldPose(to, point->worldRotation());
        return true;
    }
    rig->setWorldPose(position, rotation);
    return false;
}

void CarSelect::update() {
    _goal = goal();
    if (path.empty() || !goTo(path.front().get())) return;
    // The trip ends at the first pass of the goal: with 3 cars, four quick presses from car 0 stop
    // at car 1 without another lap.
    if (path.front().get() == goalPoint()) {
        path.clear();
        // Must come before step is zeroed, since goal() adds the two: 2 + 1 in a ring of 5 gives
        // 3.
        currentPoint = goal();
        step = 0;
        setEnabled(false);
        allowOrbit(true);
        return;
    }
    path.erase(path.begin());
}

}  // namespace game
