// Waiting routines: C++20 coroutines that a component starts and the engine
// resumes once per frame, after the per-frame steps, when what they wait for
// has come:
//
//     engine::Routine Countdown::run() {
//         label->setText("3");
//         co_await engine::WaitRealSeconds{1.0f};   // goes on while time is paused
//         co_await engine::WaitSeconds{0.5f};       // game time, frozen at scale 0
//         co_await engine::WaitUntil{[this] { return ready; }};
//         co_await engine::NextFrame{};
//         co_await otherRoutine();                  // runs it to its end
//     }
//
// A routine runs at once up to its first wait when it is started. Every wait
// lasts at least until the next frame. A routine belongs to the component that
// started it and is destroyed, wherever it waits, when that component's object
// is hidden or destroyed (its locals' destructors run then).
//
// With GCC 12, a lambda that copies an object with a destructor (a string, a
// shared pointer) into `co_await WaitUntil{[copy] { ... }}` can see that copy
// destroyed too early: capture by reference to a local of the routine, or
// plain values, instead.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// Seconds given as a float, read as the decimal number they were written as
// (0.1f is 0.1, not 0.100000001490116), so that a wait of 0.1 s ends in the
// frame at which 0.1 s of frames have passed and repeats do not drift late.
double secondsAsWritten(float seconds);

struct RoutineWait {
    enum class Kind : std::uint8_t { None, Frame, ScaledTime, RealTime, Condition };
    Kind kind = Kind::None;
    int notBeforeFrame = 0;  // resumes in this frame or later
    double until = 0.0;      // (s) for the two time kinds
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineWait wait;
        Handle child;                  // the routine this one awaits, if any
        std::coroutine_handle<> parent;  // resumed when this one ends
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(m_handle); }
    bool done() const { return !m_handle || m_handle.done(); }
    Handle handle() const { return m_handle; }
    void reset() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }

    // Awaiting a routine from another runs it to its end.
    bool await_ready() const noexcept { return done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        m_handle.promise().parent = parent;
        parent.promise().child = m_handle;
        return m_handle;
    }
    void await_resume() const noexcept {}

private:
    Handle m_handle;
};

// Base of the wait awaitables: stores the wait in the awaiting routine.
struct RoutineWaitAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};

// Resumes in the next frame.
struct NextFrame : RoutineWaitAwaiter {
    void await_suspend(Routine::Handle h) const noexcept;
};

// Waits the given seconds of scaled game time.
struct WaitSeconds : RoutineWaitAwaiter {
    float seconds = 0.0f;
    explicit WaitSeconds(float s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const noexcept;
};

// Waits until scaled game time reaches the given moment (for evenly spaced repeats).
struct WaitUntilGameTime : RoutineWaitAwaiter {
    double moment = 0.0;
    explicit WaitUntilGameTime(double t) : moment(t) {}
    void await_suspend(Routine::Handle h) const noexcept;
};

// Waits the given seconds of real time, whatever the time scale.
struct WaitRealSeconds : RoutineWaitAwaiter {
    float seconds = 0.0f;
    explicit WaitRealSeconds(float s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const noexcept;
};

// Waits until the condition holds; checked once per frame.
struct WaitUntil : RoutineWaitAwaiter {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    void await_suspend(Routine::Handle h) noexcept;
};

}  // namespace engine
