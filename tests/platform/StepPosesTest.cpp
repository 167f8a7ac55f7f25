// Drawing between physics steps: an object the fixed steps move at a steady
// speed is drawn a little further on every frame, at any frame rate, by the
// same distance each frame; what game code moves, and a jump inside a step,
// is drawn where it is at once; a paused game draws the same pose; what hangs
// below a moved object rides with its drawn pose.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/scene/StepPoses.h"
#include "support/EngineFixture.h"

namespace {

using engine::Quat;
using engine::Vec3;

constexpr float kSpeed = 10.0f;  // (m/s) along z
constexpr float kTurnRate = 90.0f;  // (degrees/s) about y

// Moves its object at a steady speed and turn rate in the fixed steps, as a
// physics body is moved; a jump of `jump` metres in the next step when asked.
class Mover : public engine::Component {
public:
    float jump = 0.0f;
    void fixedUpdate() override {
        engine::SceneObject& o = object();
        const float dt = engine::Time::deltaTime();
        o.setLocalPosition(o.localPosition() + Vec3(0.0f, 0.0f, kSpeed * dt + jump));
        o.setLocalRotation(glm::angleAxis(glm::radians(kTurnRate * dt), Vec3(0, 1, 0)) * o.localRotation());
        jump = 0.0f;
    }
};

struct Moving {
    explicit Moving(testing_support::TestEngine& e) : object(&e.scene().createObject("Body")) {
        mover = &object->addComponent<Mover>();
        object->setMovedBySteps(true);
        wheel = &object->createChild("Wheel");
        wheel->setLocalPosition({1.0f, 0.0f, 2.0f});
    }
    Vec3 drawn() const {
        Vec3 p;
        Quat q;
        engine::drawnPose(*object, engine::Time::fixedStepInterpolation(), p, q);
        return p;
    }
    engine::SceneObject* object;
    engine::SceneObject* wheel;
    Mover* mover;
};

TEST(StepPoses, ASteadyBodyMovesTheSameDistanceOnEveryFrameAtAnyFrameRate) {
    for (const double hz : {60.0, 75.0, 144.0, 50.0, 30.0}) {
        SCOPED_TRACE(testing::Message() << hz << " frames a second");
        testing_support::TestEngine e;
        Moving m(e);
        const double dt = 1.0 / hz;
        e.frames(5, dt);
        float last = m.drawn().z;
        for (int i = 0; i < 120; ++i) {
            e.frames(1, dt);
            const float z = m.drawn().z;
            ASSERT_NEAR(z - last, kSpeed * dt, 1e-4) << "frame " << i;
            // One step behind the simulation at most.
            ASSERT_LE(m.object->worldPosition().z - z, kSpeed * engine::Time::fixedDeltaTime() + 1e-4);
            last = z;
        }
    }
}

TEST(StepPoses, TheTurnIsDrawnBetweenStepsAndTheChildrenRideAlong) {
    testing_support::TestEngine e;
    Moving m(e);
    const double dt = 1.0 / 60.0;
    e.frames(7, dt);
    float lastYaw = 0.0f;
    for (int i = 0; i < 60; ++i) {
        e.frames(1, dt);
        const float t = engine::Time::fixedStepInterpolation();
        Vec3 p;
        Quat q;
        engine::drawnPose(*m.object, t, p, q);
        const Vec3 f = q * Vec3(0, 0, 1);
        const float yaw = glm::degrees(std::atan2(f.x, f.z));
        if (i > 0) {
            ASSERT_NEAR(std::remainder(yaw - lastYaw, 360.0f), kTurnRate * dt, 1e-2) << "frame " << i;
        }
        lastYaw = yaw;
        // The wheel is drawn where the body's drawn pose carries it.
        engine::Mat4 ride;
        engine::drawnCorrectionOfTree(*m.wheel, t, ride);
        const Vec3 wheelDrawn = Vec3(ride * engine::Vec4(m.wheel->worldPosition(), 1.0f));
        const Vec3 expected = p + q * m.wheel->localPosition();
        ASSERT_NEAR(glm::length(wheelDrawn - expected), 0.0f, 1e-4) << "frame " << i;
    }
}

TEST(StepPoses, JumpsAndMovesByGameCodeAreDrawnAtOnceAndAPauseHoldsThePose) {
    testing_support::TestEngine e;
    Moving m(e);
    const double dt = 1.0 / 60.0;
    e.frames(10, dt);

    // Game code moves it between steps (a reset): drawn there in the same frame.
    m.object->setLocalPosition({50.0f, 0.0f, 0.0f});
    EXPECT_EQ(m.drawn(), m.object->worldPosition());
    e.frames(1, dt);
    EXPECT_LT(glm::length(m.drawn() - Vec3(50.0f, 0.0f, 0.0f)), 1.0f) << "no blend from where it was";

    // A step that carries it 20 m (a transfer from inside the step) is drawn at its end.
    e.frames(3, dt);
    m.mover->jump = 20.0f;
    const int steps = engine::Time::fixedStepCount();
    e.framesUntil([&] { return engine::Time::fixedStepCount() > steps; }, 5, dt);
    EXPECT_EQ(m.drawn(), m.object->worldPosition());

    // Paused: no steps, and every frame draws the same pose.
    e.frames(5, dt);
    engine::Time::setTimeScale(0.0f);
    const Vec3 held = m.drawn();
    e.frames(10, dt);
    EXPECT_EQ(m.drawn(), held);
    engine::Time::setTimeScale(1.0f);

    // No longer moved by the steps: drawn at its own pose.
    m.object->setMovedBySteps(false);
    e.frames(1, dt);
    EXPECT_EQ(m.drawn(), m.object->worldPosition());
    EXPECT_EQ(e->stepPoses().trackedCount(), 0u);
}

TEST(StepPoses, ADestroyedObjectLeavesTheBookkeeping) {
    testing_support::TestEngine e;
    Moving a(e);
    Moving b(e);
    e.frames(3);
    EXPECT_EQ(e->stepPoses().trackedCount(), 2u);
    e->destroy(a.object);
    e.frames(3);
    EXPECT_EQ(e->stepPoses().trackedCount(), 1u);
    EXPECT_GT(b.object->stepPose()->step, 0);
}

}  // namespace
