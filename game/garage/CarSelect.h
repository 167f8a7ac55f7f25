// The car carousel: the cars stand in a ring and the camera rig travels from
// one car's viewing point to the next through the middle point between them.
// Presses of next and previous queue legs of the trip (or cancel the last
// one when pressed against the direction of travel), and the camera travels
// faster the more steps are pending. The carousel's per-frame step runs only
// while it travels; at rest the view may orbit the car (CarView).
//
// The ring: n = vehiclePoints.size() cars; vehicles[i] is car i (its object
// name is the car's name), vehiclePoints[i] the rig's pose for viewing it,
// middlePoints[i] the pose on the way between car i and car i + 1. The three
// lists are expected to be equally long; with no points nothing travels.
// The garage opens on the stored selection (the car last chosen, the one
// driven), or on car 0 when the stored name is none of the ring's cars; the
// opening writes nothing to the store.
#pragma once

#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace game {

class CarSelect : public engine::Component {
public:
    static constexpr float kArrivalDistance = 0.15f;  // (m)
    static inline CarSelect* instance = nullptr;

    CarSelect() { instance = this; }
    ~CarSelect() override;

    engine::Ref<engine::SceneObject> camera;  // what travels: the camera rig
    std::vector<engine::Ref<engine::SceneObject>> vehicles;
    std::vector<engine::Ref<engine::SceneObject>> vehiclePoints;
    std::vector<engine::Ref<engine::SceneObject>> middlePoints;
    float stepLerpSpeed = 3.0f;  // (1/s) base travel rate
    int _goal = 0;               // goal(), refreshed each frame
    int step = 0;                // pending cars to move: + forward, - backward
    int currentPoint = 0;        // the car the camera last came to rest at
    std::vector<engine::Ref<engine::SceneObject>> path;  // waypoints, head first

    // x - floor(x / n) * n, clamped to [0, n].
    static float Repeat(float x, float n);

    // The ring index the camera is heading for.
    int goal() const;
    engine::SceneObject* goalPoint() const;
    engine::SceneObject* selectedVehicle() const;
    // (1/s) the travel rate: |step| (1 at rest) × stepLerpSpeed.
    float lerpSpeed() const;
    // Whether the camera is on its way (the per-frame step runs).
    bool travelling() const { return enabled(); }

    void moveNext();
    void movePrevious();
    // One frame of travel towards the point; true on arrival (the rig then takes its pose exactly).
    bool goTo(engine::SceneObject* point);
    // The ring index of the car of that name, or -1.
    int indexOfVehicle(std::string_view name) const;

    void onCreate() override;
    void update() override;
    void onDestroy() override;

private:
    int ringSize() const { return static_cast<int>(vehiclePoints.size()); }
    engine::SceneObject* pointAt(const std::vector<engine::Ref<engine::SceneObject>>& points, int index) const;
    void removeLast();
    void allowOrbit(bool allowed);
};

}  // namespace game
