// A drawbridge's lifting span and its cycle: closed for a while (cars drive
// over it), then a warning (the lamps at both ends flash and the barrier arms
// come down), then it rises, stays up while boats would pass, comes down and
// the barriers open again.
//
// A car is never lifted or caught: the span only starts to rise once no car
// is in the controller's trigger, which covers the span and the approaches
// to both barriers; while one is, the warning goes on. From the moment the
// span leaves until it is down again the barriers are solid, so nobody drives
// into the gap. The barrier solids appear only while the trigger is empty,
// so none appears inside a car.
#pragma once

#include <vector>

#include "platform/math/Types.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace content::worlds {

class LiftSpanScript : public engine::Component {
public:
    enum class Phase { Closed, Warning, Raising, Open, Lowering };

    float closedTime = 30.0f;   // (s) down, open to traffic
    float warningTime = 6.0f;   // (s) lamps flashing before it rises (longer while a car is on it)
    float moveTime = 8.0f;      // (s) to rise, and to come down
    float openTime = 14.0f;     // (s) up
    float liftHeight = 9.0f;    // (m)

    engine::Ref<engine::SceneObject> span;
    std::vector<engine::Ref<engine::SceneObject>> barriers;  // solid while the span is away
    std::vector<engine::Ref<engine::SceneObject>> arms;      // drawn; down during the warning and while away
    std::vector<engine::Ref<engine::SceneObject>> lamps;     // drawn; flashing from the warning until down

    Phase phase() const { return m_phase; }
    // A car's body in the trigger within the last physics steps.
    bool occupied() const;
    // (m) how far the span stands above its closed place.
    float lift() const { return m_lift; }

    void start() override;
    void fixedUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;

private:
    void enter(Phase phase);
    void show(float armsDown, bool lampsOn);
    void seen(engine::Collider& other);

    Phase m_phase = Phase::Closed;
    float m_clock = 0.0f;  // (s) in this phase
    float m_lift = 0.0f;   // (m)
    int m_lastSeenStep = -1000;
    engine::Vec3 m_spanDown{0.0f};
};

}  // namespace content::worlds
