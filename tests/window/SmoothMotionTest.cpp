// Motion on screen: driving on with W held in the real window, each frame
// advancing the game by 1/60 s as a 60 Hz display's do (--dt), every frame is
// drawn and shows the car and the camera further on than the one before, by
// an even step: the physics runs 50 steps a second, and a car drawn at its
// last step's pose would stand still on one frame in six. The positions come
// from the trace's `draw` events (--trace-draws), which say where each drawn
// frame showed the camera and the moving bodies.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "WindowTest.h"

namespace {

using windowtest::Event;
using namespace std::chrono_literals;

struct Drawn {
    int frame = 0;
    double car[3] = {0, 0, 0};     // (m)
    double camera[3] = {0, 0, 0};  // (m)
};

double distance(const double* a, const double* b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// The drawn frame, when the event is one with the camera and the driven car.
bool readDraw(const Event& e, const std::string& car, Drawn& out) {
    if (e.value("type", "") != "draw" || !e.contains("camera") || !e.contains("bodies")) return false;
    for (const Event& b : e["bodies"]) {
        if (b.value("name", "").rfind(car, 0) != 0) continue;
        out.frame = e.value("frame", 0);
        for (int k = 0; k < 3; ++k) {
            out.car[k] = b["pos"][k].get<double>();
            out.camera[k] = e["camera"]["pos"][k].get<double>();
        }
        return true;
    }
    return false;
}

class SmoothMotion : public windowtest::WindowTest {};

TEST_F(SmoothMotion, AtSixtyFramesASecondEveryDrawnFrameShowsTheCarFurtherOn) {
    setPref("player_first_run", "int", "1");
    std::vector<std::string> args = windowtest::quickStart("testground", "MustangDefault");
    args.insert(args.end(), {"--dt", "0.0166666667", "--trace-draws"});
    startGame(args);
    ASSERT_TRUE(started());
    ASSERT_TRUE(waitFor(windowtest::phaseIs("Playing"), "the countdown's end", 60s));

    keyDown("w");
    const std::string car = "MustangDefault";
    // Drawn frames by number (a wait may show the same event again).
    std::map<int, Drawn> drawn;
    auto record = [&](const Event& e) -> const Drawn* {
        Drawn d;
        if (!readDraw(e, car, d)) return nullptr;
        return &(drawn[d.frame] = d);
    };
    // Under way: the car drawn 50 cm further on than ten drawn frames before
    // (3 m/s; the car settling on its start moves less).
    int firstFrame = 0;
    ASSERT_TRUE(waitFor(
        [&](const Event& e) {
            const Drawn* d = record(e);
            if (!d) return false;
            // Ten drawn frames back (what each frame shows is checked below).
            auto b = drawn.find(d->frame);
            for (int k = 0; k < 10; ++k, --b) {
                if (b == drawn.begin()) return false;
            }
            const double moved = distance(b->second.car, d->car);
            if (moved < 0.5 || moved > 10.0) return false;
            firstFrame = d->frame;
            return true;
        },
        "the car under way", 40s));
    // The next 40 drawn frames.
    ASSERT_TRUE(waitFor(
        [&](const Event& e) {
            const Drawn* d = record(e);
            return d && d->frame >= firstFrame + 40;
        },
        "forty drawn frames", 40s));
    keyUp("w");
    screenshot("driving");
    std::vector<Drawn> frames;
    for (const auto& [frame, d] : drawn) {
        if (frame >= firstFrame && frame <= firstFrame + 40) frames.push_back(d);
    }
    ASSERT_GE(frames.size(), 2u);

    for (size_t i = 1; i < frames.size(); ++i) {
        const Drawn& a = frames[i - 1];
        const Drawn& b = frames[i];
        SCOPED_TRACE(testing::Message() << "frames " << a.frame << " and " << b.frame);
        EXPECT_EQ(b.frame, a.frame + 1) << "a frame was left undrawn as unchanged";
        const double moved = distance(a.car, b.car);
        EXPECT_GT(moved, 0.01) << "(m) the car stood still on screen";
        EXPECT_GT(distance(a.camera, b.camera), 0.005) << "(m) the camera stood still";
        if (i >= 2 && distance(frames[i - 2].car, a.car) > 0.01) {
            // Speeding up changes the step a little from frame to frame; a
            // frame at the last step's pose would move 0 or 1.2 times as far.
            const double before = distance(frames[i - 2].car, a.car);
            EXPECT_NEAR(moved / before, 1.0, 0.1) << "moved " << moved << " m after " << before << " m";
        }
    }
    EXPECT_EQ(closeGame(), 0);
}

}  // namespace
