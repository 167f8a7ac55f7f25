// Waiting routines and timed calls: when they resume, what stops them.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/routine/Routine.h"
#include "support/EngineFixture.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// A component whose routines note the frame in which each of their steps ran.
class Runner : public engine::Component {
public:
    std::vector<std::string> log;
    // Adds the current frame number, so a step run in frame 5 reads "scaled@5" and one log shows
    // both order and timing.
    void note(const std::string& what) { log.push_back(what + "@" + std::to_string(engine::Time::frameCount())); }
};

// Notes when it is destroyed, so tests can see a routine's frame go.
struct Guard {
    // Keeps a plain pointer and writes through it in the destructor, so the runner has to outlive
    // the routine frame that holds the guard.
    explicit Guard(Runner& r) : runner(&r) {}
    ~Guard() { runner->note("guard gone"); }
    Runner* runner;
};

// The runner is held by reference for as long as the routine waits, while seconds is copied into
// the routine's frame.
engine::Routine waitScaled(Runner& r, float seconds) {
    r.note("begin");
    co_await engine::WaitSeconds{seconds};
    r.note("scaled");
}

engine::Routine waitReal(Runner& r, float seconds) {
    co_await engine::WaitRealSeconds{seconds};
    r.note("real");
}

engine::Routine waitFrames(Runner& r, int n) {
    // With n at 0 the loop never waits, and the note is written in the starting call itself.
    for (int i = 0; i < n; ++i) co_await engine::NextFrame{};
    r.note("frames");
}

// Passed by reference, so a test can change ready while a routine waits on it.
struct Flags {
    bool ready = false;
};

engine::Routine inner(Runner& r) {
    r.note("inner begin");
    co_await engine::NextFrame{};
    r.note("inner end");
}

// Awaits the same inner routine twice, which shows whether the handover between the two costs a
// frame.
engine::Routine outer(Runner& r) {
    r.note("outer begin");
    co_await inner(r);
    r.note("outer after inner");
    co_await inner(r);
    r.note("outer end");
}

engine::Routine guarded(Runner& r) {
    Guard g(r);
    co_await engine::WaitSeconds{100.0f};
    r.note("never");
}

// Holds a guard of its own around the one in guarded, so stopping it must write "guard gone"
// twice.
engine::Routine guardedOuter(Runner& r) {
    Guard g(r);
    co_await guarded(r);
}

}  // namespace

TEST(Routines, WaitsResumeInTheFrameTheirTimeComes) {
    testing_support::TestEngine e;
    auto& r = e.scene().createObject("R").addComponent<Runner>();
    // Whole numbers of frames of 0.02 s; the waits are written as a designer would.
    r.startRoutine(waitScaled(r, 0.1f));
    // As floats, 0.1f and 0.3f lie slightly above their decimal values. Compared exactly as
    // doubles they would miss 5 and 15 frames of 0.02 s and come a frame late, so the frames
    // expected below also pin down the rounding.
    r.startRoutine(waitScaled(r, 0.3f));
    r.startRoutine(waitScaled(r, 0.5f));
    r.startRoutine(waitReal(r, 0.3f));
    r.startRoutine(waitFrames(r, 3));
    EXPECT_THAT(r.log, ElementsAre("begin@0", "begin@0", "begin@0")) << "a routine runs at once up to its first wait";
    e.frames(30);
    // Waits that end in the same frame resume in the order they were started: scaled before real
    // in frame 15. Thirty frames are more than the longest wait of 25, so no routine may be left
    // afterwards.
    EXPECT_THAT(r.log, ElementsAre("begin@0", "begin@0", "begin@0", "frames@3", "scaled@5", "scaled@15", "real@15",
                                   "scaled@25"));
    EXPECT_EQ(e->routines().count(), 0u);
}

TEST(Routines, EveryWaitLastsUntilTheNextFrameAtLeast) {
    testing_support::TestEngine e;
    auto& r = e.scene().createObject("R").addComponent<Runner>();
    // The condition is true from the start, yet WaitUntil must still hold the routine until frame
    // 3, like the zero and negative waits.
    Flags flags{true};
    e.frames(2);
    r.startRoutine(waitScaled(r, 0.0f));
    r.startRoutine(waitReal(r, 0.0f));
    // The lambda captures nothing and takes what it needs as parameters. The closure dies at the
    // end of this statement, while parameters live in the routine's frame; a captured variable
    // would be read after the closure is gone.
    r.startRoutine([](Runner& me, Flags& f) -> engine::Routine {
        co_await engine::WaitUntil{[&f] { return f.ready; }};
        me.note("until");
    }(r, flags));
    r.startRoutine([](Runner& me) -> engine::Routine {
        co_await engine::WaitSeconds{-1.0f};
        me.note("negative");
    }(r));
    e.frames(1);
    EXPECT_THAT(r.log, ElementsAre("begin@2", "scaled@3", "real@3", "until@3", "negative@3"));

    // A routine started from a resumed routine in step 4 does not resume in the same tick.
    r.log.clear();
    // Started in frame 3, it resumes in frame 4 and starts two more there. waitScaled writes its
    // begin at once in frame 4, but neither new wait may end before frame 5.
    r.startRoutine([](Runner& me) -> engine::Routine {
        co_await engine::NextFrame{};
        me.note("parent");
        me.startRoutine(waitFrames(me, 1));
        me.startRoutine(waitScaled(me, 0.0f));
    }(r));
    e.frames(3);
    EXPECT_THAT(r.log, ElementsAre("parent@4", "begin@4", "frames@5", "scaled@5"));
}

TEST(Routines, ScaledWaitsFreezeAtTimeScaleZeroButRealWaitsGoOn) {
    testing_support::TestEngine e;
    auto& r = e.scene().createObject("R").addComponent<Runner>();
    engine::Time::setTimeScale(0.0f);
    r.startRoutine(waitScaled(r, 0.1f));
    r.startRoutine(waitReal(r, 0.1f));
    e.frames(50);
    EXPECT_THAT(r.log, ElementsAre("begin@0", "real@5"));
    // At half speed a frame adds 0.01 s of game time, so the untouched 0.1 s ends 10 frames after
    // frame 50, in frame 60.
    engine::Time::setTimeScale(0.5f);  // 0.1 s of game time takes 10 frames now
    e.frames(10);
    EXPECT_THAT(r.log, ElementsAre("begin@0", "real@5", "scaled@60"));
}

TEST(Routines, WaitUntilIsCheckedOncePerFrame) {
    testing_support::TestEngine e;
    auto& r = e.scene().createObject("R").addComponent<Runner>();
    int checks = 0;
    Flags flags;
    r.startRoutine([](Runner& me, Flags& f, int& count) -> engine::Routine {
        co_await engine::WaitUntil{[&] {
            ++count;
            return f.ready;
        }};
        me.note("ready");
    }(r, flags, checks));
    e.frames(4);
    // One check in each of frames 1 to 4 and none in the starting call, which would make it five.
    // The fifth check, in frame 5, finds ready set, and frame 6 adds no more.
    EXPECT_EQ(checks, 4);
    flags.ready = true;
    e.frames(2);
    EXPECT_THAT(r.log, ElementsAre("ready@5"));
    EXPECT_EQ(checks, 5);
}

TEST(Routines, AwaitingARoutineRunsItToItsEnd) {
    testing_support::TestEngine e;
    auto& r = e.scene().createObject("R").addComponent<Runner>();
    r.startRoutine(outer(r));
    e.frames(5);
    // Awaiting costs no frame of its own: when inner ends in frame 1, outer goes on and begins the
    // second inner in that same frame. The two NextFrame waits alone put the end in frame 2.
    EXPECT_THAT(r.log, ElementsAre("outer begin@0", "inner begin@0", "inner end@1", "outer after inner@1",
                                   "inner begin@1", "inner end@2", "outer end@2"));
    EXPECT_EQ(e->routines().count(), 0u);
}

TEST(Routines, StoppingDestroysTheRoutineAndItsLocalsWhereverItWaits) {
    testing_support::TestEngine e;
    auto& r = e.scene().createObject("R").addComponent<Runner>();
    const engine::RoutineId plain = r.startRoutine(guarded(r));
    const engine::RoutineId nested = r.startRoutine(guardedOuter(r));
    const engine::RoutineId other = r.startRoutine(waitFrames(r, 3));
    // An id of 0 means that no routine was kept, so a nonzero id shows that each is waiting.
    ASSERT_NE(plain, 0u);
    ASSERT_NE(nested, 0u);
    e.frames(1);
    EXPECT_TRUE(e->routines().isRunning(plain));
    // The guard writes during the call, without another frame, so the locals are destroyed by
    // stopRoutine itself.
    r.stopRoutine(plain);
    EXPECT_THAT(r.log, ElementsAre("guard gone@1"));
    EXPECT_FALSE(e->routines().isRunning(plain));
    r.stopRoutine(nested);  // the inner routine's locals go, then the outer's
    EXPECT_THAT(r.log, ElementsAre("guard gone@1", "guard gone@1", "guard gone@1"));
    e.frames(3);
    // The stops do not shift the remaining routine: started in frame 0 with three waits, it still
    // ends in frame 3.
    EXPECT_THAT(r.log, ElementsAre("guard gone@1", "guard gone@1", "guard gone@1", "frames@3"));
    EXPECT_FALSE(e->routines().isRunning(other));

    // A routine that ends without waiting is not kept.
    EXPECT_EQ(r.startRoutine([]() -> engine::Routine { co_return; }()), 0u);
}

TEST(Routines, StopAllRoutinesAndDestructionEndThem) {
    testing_support::TestEngine e;
    auto& obj = e.scene().createObject("R");
    auto& r = obj.addComponent<Runner>();
    // A second Runner on the same object, to show that stopAllRoutines works per component and not
    // per object.
    auto& other = obj.addComponent<Runner>();
    r.startRoutine(guarded(r));
    r.startRoutine(guarded(r));
    other.startRoutine(waitFrames(other, 2));
    r.stopAllRoutines();
    EXPECT_THAT(r.log, ElementsAre("guard gone@0", "guard gone@0"));
    EXPECT_EQ(e->routines().count(), 1u) << "another component's routines go on";

    // A destroyed object's routines go with it, at the end of the frame.
    auto& doomedObj = e.scene().createObject("Doomed");
    auto& doomed = doomedObj.addComponent<Runner>();
    std::vector<std::string> seen;
    // It writes into a vector of the test and not into the component's log, since the component is
    // gone when the result is read.
    doomed.startRoutine([](std::vector<std::string>& into) -> engine::Routine {
        for (;;) {
            co_await engine::NextFrame{};
            into.push_back("tick@" + std::to_string(engine::Time::frameCount()));
        }
    }(seen));
    e.frames(1);
    // Asked for after frame 1, the destruction takes effect at the end of frame 2, so the endless
    // loop still writes tick@2 but nothing in frame 3.
    e->destroy(&doomedObj);
    e.frames(3);
    EXPECT_THAT(seen, ElementsAre("tick@1", "tick@2"));
    EXPECT_EQ(e->routines().count(), 0u);
}

TEST(Routines, ARoutineThatHidesItsOwnObjectEndsThere) {
    testing_support::TestEngine e;
    auto& obj = e.scene().createObject("Popup");
    auto& r = obj.addComponent<Runner>();
    r.startRoutine([](Runner& me) -> engine::Routine {
        Guard g(me);
        co_await engine::NextFrame{};
        me.note("hiding");
        // The routine is running while it hides its own object, and a running coroutine cannot be
        // destroyed. Its end has to wait for the next co_await, which is why the guard's note
        // comes after "after hiding", still in frame 1.
        me.object().setActive(false);
        me.note("after hiding");  // the routine runs on to its next wait, then goes
        co_await engine::NextFrame{};
        me.note("never");
    }(r));
    // Hidden at once, in its first run, before any wait.
    r.startRoutine([](Runner& me) -> engine::Routine {
        // It needs two frames to reach its note, but the first routine hides the shared object in
        // frame 1 and so ends this one as well.
        co_await engine::NextFrame{};
        co_await engine::NextFrame{};
        me.note("second never");
    }(r));
    e.frames(4);
    EXPECT_THAT(r.log, ElementsAre("hiding@1", "after hiding@1", "guard gone@1"));
    EXPECT_EQ(e->routines().count(), 0u);
    EXPECT_EQ(r.startRoutine(waitFrames(r, 1)), 0u) << "no routine starts on a hidden object";

    // Showing the object again does not bring the ended routines back; the log below holds only
    // the new one.
    obj.setActive(true);
    r.log.clear();
    r.startRoutine([](Runner& me) -> engine::Routine {
        me.note("hide at once");
        // Here the hiding happens inside the startRoutine call, before the routine has waited
        // once. It must be dropped at its first wait.
        me.object().setActive(false);
        co_await engine::NextFrame{};
        me.note("never");
    }(r));
    e.frames(2);
    EXPECT_THAT(r.log, ElementsAre("hide at once@4"));
    EXPECT_EQ(e->routines().count(), 0u);
}

TEST(Routines, TimedCallsAreDueInGameTime) {
    testing_support::TestEngine e;
    auto& r = e.scene().createObject("R").addComponent<Runner>();
    r.invoke([&] { r.note("once"); }, 0.1f);
    r.invoke([&] { r.note("next frame"); }, 0.0f);
    // First due after 0.04 s, frame 2, then every 0.1 s, which is five frames: 7, 12, 17 and 22.
    // The next would be frame 27, one past the 26 played.
    r.invokeRepeating([&] { r.note("every 0.1"); }, 0.04f, 0.1f);
    e.frames(26);
    EXPECT_THAT(r.log, ElementsAre("next frame@1", "every 0.1@2", "once@5", "every 0.1@7", "every 0.1@12",
                                   "every 0.1@17", "every 0.1@22"));

    // Repeats keep their spacing when frames are uneven, and a paused game holds them.
    r.log.clear();
    // Without the cancel the repeating call would write in frame 27, within the five frames played
    // next.
    r.cancelInvokes();
    e.frames(5);
    EXPECT_THAT(r.log, IsEmpty());
    std::vector<double> times;
    r.invokeRepeating([&] { times.push_back(engine::Time::timeAsDouble()); }, 0.25f, 0.25f);
    // No frame runs between the scheduling and this reading, so t0 is the moment the delay counts
    // from.
    const double t0 = engine::Time::timeAsDouble();
    // Three frames add 0.13 s, so 40 frames add 1.76 s, enough for seven calls. The first is due
    // at 0.25 s and comes at 0.26 s.
    for (int i = 0; i < 40; ++i) e.frames(1, i % 3 == 0 ? 0.07 : 0.03);
    engine::Time::setTimeScale(0.0f);
    const size_t beforePause = times.size();
    e.frames(20);
    EXPECT_EQ(times.size(), beforePause);
    ASSERT_GE(times.size(), 6u);
    for (size_t i = 0; i < times.size(); ++i) {
        // Each call comes in the first frame at or after its moment.
        const double due = t0 + 0.25 * static_cast<double>(i + 1);
        EXPECT_GE(times[i], due - 1e-6) << i;
        // The longest frame is 0.07 s, so no call may be later than that. The bound does not grow
        // with i: lateness carried from one call to the next would in time break it.
        EXPECT_LT(times[i], due + 0.07 + 1e-6) << i;
    }
}

TEST(Routines, CancelInvokesLeavesRoutinesRunning) {
    testing_support::TestEngine e;
    auto& r = e.scene().createObject("R").addComponent<Runner>();
    r.invoke([&] { r.note("invoked"); }, 0.02f);
    r.invokeRepeating([&] { r.note("repeated"); }, 0.02f, 0.02f);
    r.startRoutine(waitFrames(r, 2));
    // Cancelled before any frame has run, so neither timed call gets its first turn in frame 1,
    // while the routine still ends in frame 2.
    r.cancelInvokes();
    e.frames(3);
    EXPECT_THAT(r.log, ElementsAre("frames@2"));
}
