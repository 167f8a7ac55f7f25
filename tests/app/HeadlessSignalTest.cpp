// Headless play asked to stop by a signal, as a desktop or a shell stops a
// program (SIGTERM at log-out, SIGINT from Ctrl-C): like the window closed,
// the frame ends, the scenes are torn down and their last writes saved, the
// trace ends with its end event, the summary is written, and the exit status
// is the window's (0).
#include <signal.h>

#include <thread>

#include "AppRun.h"

namespace apptest {
namespace {

using namespace std::chrono_literals;

struct StopSignal {
    const char* name;
    int signal;
};

std::ostream& operator<<(std::ostream& os, const StopSignal& c) { return os << c.name; }

class AppHeadlessSignal : public AppTest, public ::testing::WithParamInterface<StopSignal> {};

TEST_P(AppHeadlessSignal, EndsThePlayAsTheWindowDoes) {
    const fs::path data = path("data");
    const fs::path traceFile = path("trace.jsonl");
    const Child game = start({"--headless", "--seconds", "100000", "--world", "testground", "--car", "Mustang",
                              "--data-dir", data.string(), "--trace", traceFile.string()});
    ASSERT_GE(game.pid, 0);
    // Once the car stands in the world (its controller says so on standard error), the game is playing.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (readFile(game.errFile).find("VehicleController") == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(game.pid, SIGKILL);
            finish(game, 10s);
            FAIL() << "the game did not come to the driving scene";
        }
        std::this_thread::sleep_for(20ms);
    }
    std::this_thread::sleep_for(200ms);  // some frames of driving
    ASSERT_EQ(kill(game.pid, GetParam().signal), 0);
    const RunResult r = finish(game, 60s);

    EXPECT_EQ(r.status, 0) << r.describe();
    EXPECT_TRUE(r.out.starts_with("drivewright headless: ")) << r.describe();
    EXPECT_NE(r.out.find(std::string("stopped by ") + GetParam().name), std::string::npos) << r.out;
    const std::vector<nlohmann::json> trace = readTrace(traceFile);
    ASSERT_FALSE(trace.empty());
    const nlohmann::json& end = trace.back();
    EXPECT_EQ(end["type"], "end") << end.dump();
    EXPECT_GT(end["frames"].get<int>(), 0);
    EXPECT_LT(end["simulated"].get<double>(), 100000.0) << "the run did not stop at the signal";
    // The scenes' last writes (the car's place in the world, kept as the scene goes) are in the store.
    const nlohmann::json* lastPose = nullptr;
    for (const nlohmann::json& e : trace)
        if (e["type"] == "prefs" && e["key"] == "testgroundpos_x") lastPose = &e;
    ASSERT_NE(lastPose, nullptr) << "the car's place was not written at the end";
    EXPECT_EQ((*lastPose)["t"], end["simulated"]) << "written as the scenes were torn down";
    EXPECT_EQ(dumpPrefs(data)["testgroundpos_x"]["value"], (*lastPose)["value"]) << "the last write was not saved";
}

INSTANTIATE_TEST_SUITE_P(, AppHeadlessSignal,
                         ::testing::Values(StopSignal{"SIGTERM", SIGTERM}, StopSignal{"SIGINT", SIGINT}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace apptest
