// The game clock: time scale, scaled and unscaled frame time, fixed steps.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <vector>

#include "platform/log/Trace.h"
#include "support/EngineFixture.h"

namespace {

// Notes what Time::deltaTime() reads in both callbacks: inside fixedUpdate it must be the fixed
// step, inside update the scaled length of the frame.
class StepCounter : public engine::Component {
public:
    int fixedSteps = 0;
    std::vector<float> fixedDeltas;
    std::vector<float> frameDeltas;
    void fixedUpdate() override {
        ++fixedSteps;
        fixedDeltas.push_back(engine::Time::deltaTime());
    }
    void update() override { frameDeltas.push_back(engine::Time::deltaTime()); }
};

}  // namespace

TEST(Time, FixedStepsFollowScaledTime) {
    struct Case {
        float scale;
        double frameSeconds;
        int frames;
        int expectedSteps;
    };
    // The counts rest on a fixed step of 0.02 s: 10 frames of 0.05 s make 0.5 s, so 25 steps, and
    // at scale 0.5 ten frames of 0.02 s make 0.1 s, so 5.
    const Case cases[] = {
        {1.0f, 0.02, 10, 10},   // one step a frame
        {1.0f, 0.01, 10, 5},    // one every other frame
        {1.0f, 0.05, 10, 25},   // two or three a frame, none lost
        {0.5f, 0.02, 10, 5},    // slow motion: fewer steps of the same length
        {0.0f, 0.02, 10, 0},    // paused
        {2.0f, 0.02, 10, 20},
    };
    for (const Case& c : cases) {
        // A new engine for each case, as the step count and both clocks are compared with totals
        // counted from zero.
        testing_support::TestEngine e;
        auto& counter = e.scene().createObject("Counter").addComponent<StepCounter>();
        engine::Time::setTimeScale(c.scale);
        e.frames(c.frames, c.frameSeconds);
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << ", frame " << c.frameSeconds);
        EXPECT_EQ(counter.fixedSteps, c.expectedSteps);
        EXPECT_EQ(engine::Time::fixedStepCount(), c.expectedSteps);
        for (float d : counter.fixedDeltas) EXPECT_FLOAT_EQ(d, engine::Time::fixedDeltaTime());
        for (float d : counter.frameDeltas) EXPECT_NEAR(d, c.frameSeconds * c.scale, 1e-6);
        EXPECT_NEAR(engine::Time::timeAsDouble(), c.frames * c.frameSeconds * c.scale, 1e-9);
        EXPECT_NEAR(engine::Time::unscaledTimeAsDouble(), c.frames * c.frameSeconds, 1e-9);
        EXPECT_FLOAT_EQ(engine::Time::unscaledDeltaTime(), static_cast<float>(c.frameSeconds));
    }
}

TEST(Time, ASlowFrameRunsACappedNumberOfSteps) {
    testing_support::TestEngine e;
    auto& counter = e.scene().createObject("Counter").addComponent<StepCounter>();
    e.frames(1);
    counter.fixedSteps = 0;
    e.frames(1, 2.0);
    // Two seconds would be 100 steps of 0.02 s; the steps and the scaled delta are both capped,
    // while the unscaled delta still tells the full 2 s.
    EXPECT_EQ(counter.fixedSteps, engine::Time::kMaxFixedStepsPerFrame);
    EXPECT_FLOAT_EQ(engine::Time::deltaTime(), engine::Time::kMaximumDeltaTime);
    EXPECT_FLOAT_EQ(engine::Time::unscaledDeltaTime(), 2.0f);
    // The backlog is dropped, not carried into the following frames.
    counter.fixedSteps = 0;
    e.frames(10);
    // Ten frames of 0.02 s bring ten steps; one more is allowed for a part of a step left over
    // from before.
    EXPECT_LE(counter.fixedSteps, 11);
}

TEST(Time, TimeScaleChangesAreTraced) {
    testing_support::TestEngine e;
    engine::TraceRecorder rec;
    engine::Time::setTimeScale(0.0f);
    engine::Time::setTimeScale(0.0f);  // no change, no event
    engine::Time::setTimeScale(-3.0f);  // taken as 0
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    engine::Time::setTimeScale(0.3f);
    engine::Time::setTimeScale(1.0f);
    const auto events = rec.ofType("timescale");
    // Five calls, three events: a call is recorded only if it alters the value after the clamp to
    // 0.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["value"].dump(), "0.0");
    // The text is compared, so 0.3f has to be written as 0.3 and not with the digits of its double
    // value.
    EXPECT_EQ(events[1]["value"].dump(), "0.3");
    EXPECT_EQ(events[2]["value"].dump(), "1.0");
}
