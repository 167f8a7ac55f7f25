// Animation events on a timeline of game time.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/tween/Timeline.h"
#include "support/EngineFixture.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {
// Tags an event with the frame it fired in, so one string checks both order and time.
std::string stamp(const char* what) { return std::string(what) + "@" + std::to_string(engine::Time::frameCount()); }
}  // namespace

TEST(Timelines, FireEventsInTimeOrderAtTheirTimes) {
    testing_support::TestEngine e;
    std::vector<std::string> fired;
    auto& obj = e.scene().createObject("Intro");
    auto& timeline = obj.addComponent<engine::Timeline>();
    // Added out of order; equal times keep the order they were added in.
    timeline.at(1.0f, [&] { fired.push_back(stamp("logo")); })
        .at(0.1f, [&] { fired.push_back(stamp("fade")); })
        .at(3.0f, [&] { fired.push_back(stamp("menu")); })
        .at(1.0f, [&] { fired.push_back(stamp("sound")); })
        .at(0.0f, [&] { fired.push_back(stamp("first frame")); });
    e.frames(200);
    // Frames last 0.02 s here, so 1 s is reached in frame 50 and 0.1 s in frame 5; an event at 0
    // waits for the first frame.
    EXPECT_THAT(fired, ElementsAre("first frame@1", "fade@5", "logo@50", "sound@50", "menu@150"));
    EXPECT_TRUE(timeline.finished());

    // Shown again: the play starts over.
    fired.clear();
    // Switching off and on restarts the play with no frame between; the frame count runs on from
    // 200, so 0.1 s falls in frame 205.
    obj.setActive(false);
    obj.setActive(true);
    EXPECT_FALSE(timeline.finished());
    e.frames(5);
    EXPECT_THAT(fired, ElementsAre("first frame@201", "fade@205"));
}

TEST(Timelines, HoldWhileTheGameIsPaused) {
    testing_support::TestEngine e;
    std::vector<std::string> fired;
    auto& timeline = e.scene().createObject("Intro").addComponent<engine::Timeline>();
    timeline.at(0.2f, [&] { fired.push_back(stamp("a")); }).at(0.4f, [&] { fired.push_back(stamp("b")); });
    e.frames(10);
    engine::Time::setTimeScale(0.0f);
    e.frames(50);
    EXPECT_THAT(fired, ElementsAre("a@10"));
    EXPECT_NEAR(timeline.elapsed(), 0.2f, 1e-5f);
    engine::Time::setTimeScale(1.0f);
    e.frames(10);
    // The 50 paused frames raise the frame count but not the elapsed time: b needs 20 running
    // frames and comes in frame 10 + 50 + 10 = 70.
    EXPECT_THAT(fired, ElementsAre("a@10", "b@70"));
}

TEST(Timelines, AnEventMayChangeTheTimeline) {
    testing_support::TestEngine e;
    std::vector<std::string> fired;
    auto& obj = e.scene().createObject("Intro");
    auto& timeline = obj.addComponent<engine::Timeline>();
    // The callback adds to the timeline that is calling it, so the events may grow in number while
    // they are being fired.
    timeline.at(0.1f, [&] {
        fired.push_back(stamp("a"));
        // Added during the play: one in the past, which is skipped, one ahead.
        timeline.at(0.02f, [&] { fired.push_back(stamp("past")); });
        timeline.at(0.2f, [&] { fired.push_back(stamp("ahead")); });
    });
    timeline.at(0.3f, [&] {
        fired.push_back(stamp("b"));
        // The event destroys the object that owns the running timeline; the frames after it must
        // go on without firing again.
        e->destroy(&obj);
    });
    e.frames(30);
    EXPECT_THAT(fired, ElementsAre("a@5", "ahead@10", "b@15"));
}
