// A component that writes its lifecycle calls into a shared list as
// "name:call", so that tests can compare the order of calls across
// components. Per-frame calls are written only when steps is set; hooks let
// a test act from inside a call.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"

namespace testing_support {

using CallLog = std::vector<std::string>;

class Probe : public engine::Component {
public:
    Probe(CallLog& log, std::string name, bool steps = false) : m_log(&log), m_name(std::move(name)), m_steps(steps) {}

    std::function<void()> onCreateHook;
    std::function<void()> startHook;
    std::function<void()> updateHook;
    std::function<void()> onDestroyHook;

    void onCreate() override {
        note("onCreate");
        if (onCreateHook) onCreateHook();
    }
    void onEnable() override { note("onEnable"); }
    void start() override {
        note("start");
        if (startHook) startHook();
    }
    void fixedUpdate() override { step("fixedUpdate"); }
    void update() override {
        step("update");
        if (updateHook) updateHook();
    }
    void lateUpdate() override { step("lateUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override {
        note("onDestroy");
        if (onDestroyHook) onDestroyHook();
    }

    void note(const std::string& what) { m_log->push_back(m_name + ":" + what); }

private:
    void step(const char* what) {
        if (m_steps) note(what);
    }
    CallLog* m_log;
    std::string m_name;
    bool m_steps;
};

}  // namespace testing_support
