// The window's trace (--trace FILE): readable while the game runs, frame by
// frame, and closed with the run's end event when the player closes the game;
// a trace that cannot be written is an error.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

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

// A trace that cannot be written (a full disk): said once with its cause, the
// game plays on, and its exit status is not 0.
TEST_F(WindowTrace, ATraceThatCannotBeWrittenIsSaidAndTheExitStatusIsNotZero) {
    if (!apptest::fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this machine";
    const apptest::RunResult r = run({"--data-dir", dataDir().string(), "--trace", "/dev/full", "--screenshot",
                                      path("shot.png").string(), "--after", "1"});
    EXPECT_EQ(r.status, 1) << r.describe();
    int said = 0;
    for (const std::string& line : apptest::splitLines(r.err))
        said += line == std::string("drivewright: cannot write the trace file /dev/full: ") + std::strerror(ENOSPC);
    EXPECT_EQ(said, 1) << r.describe();
    EXPECT_TRUE(apptest::fs::exists(path("shot.png"))) << "the game played on to its screenshot";
}

}  // namespace
