// The window's trace (--trace FILE): readable while the game runs, frame by
// frame, and closed with the run's end event when the player closes the game.
#include <gtest/gtest.h>

#include "WindowTest.h"

namespace {

using namespace std::chrono_literals;

class WindowTrace : public windowtest::WindowTest {};

TEST_F(WindowTrace, FollowsThePlayAndEndsWithTheSession) {
    startGame();
    ASSERT_TRUE(started());
    // Seen while the window is open: the trace is handed to the file as the frames end.
    ASSERT_TRUE(waitFor(windowtest::sceneIs("active", "intro"), "the intro", 40s));
    ASSERT_TRUE(waitFor([](const windowtest::Event& e) { return e.value("frame", 0) >= 5; }, "the fifth frame"));

    ASSERT_EQ(closeGame(), 0);
    const std::vector<windowtest::Event>& trace = events();
    ASSERT_FALSE(trace.empty());
    const windowtest::Event& end = trace.back();
    EXPECT_EQ(end.value("type", ""), "end") << end.dump();
    EXPECT_GE(end.value("frames", 0), 5) << end.dump();
    EXPECT_GT(end.value("wall", 0.0), 0.0) << end.dump();
    EXPECT_GT(end.value("simulated", 0.0), 0.0) << end.dump();
}

}  // namespace
