// The trace: a stream of events (one JSON object each) that tells what a run
// did: scene loads, sounds, texts, store writes, analytics names, log lines.
// Scenario tests, benchmarks and anyone debugging a run read it.
//
// Nothing is built when no sink is set, so callers check enabled() before
// assembling an event's fields.
#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// A float as the JSON number with the shortest text that reads back as the
// same float (0.3f prints as 0.3, not 0.30000001192092896).
double jsonFloat(float value);

class TraceSink {
public:
    virtual ~TraceSink() = default;
    // Called on the main thread with a complete event ("t", "frame", "type", fields).
    virtual void write(const nlohmann::ordered_json& event) = 0;
};

class Trace {
public:
    using Event = nlohmann::ordered_json;

    static void setSink(TraceSink* sink);
    static TraceSink* sink();
    static bool enabled() { return s_sink != nullptr; }

    // An event of the given type, stamped with the current unscaled time and frame.
    static Event event(std::string_view type);
    static void write(Event event);
    // Shorthand for an event with one string field.
    static void emit(std::string_view type, std::string_view key, std::string_view value);

private:
    static inline TraceSink* s_sink = nullptr;
};

// A sink that keeps every event in memory; for tests.
class TraceRecorder : public TraceSink {
public:
    TraceRecorder();
    ~TraceRecorder() override;
    void write(const nlohmann::ordered_json& event) override { events.push_back(event); }

    // Events of one type, in order.
    std::vector<nlohmann::ordered_json> ofType(std::string_view type) const;
    // Count of events of a type whose field equals value.
    int count(std::string_view type, std::string_view key, std::string_view value) const;

    std::vector<nlohmann::ordered_json> events;

private:
    TraceSink* m_previous;
};

}  // namespace engine
