/*
 * Runs three frames of an empty scene and checks the count.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.h"

TEST(EngineSmoke, RunsEmptyFrames) {
    testing_support::TestEngine engine;
    engine.scene();
    engine.frames(3);
    EXPECT_EQ(engine::Time::frameCount(), 3);
}
