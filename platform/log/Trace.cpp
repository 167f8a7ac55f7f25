/*
 * Stamps trace events and passes them to the one sink that is set, and records them in memory for
 * tests. A TraceRecorder installs itself when built and puts the earlier sink back when destroyed,
 * so nested recorders must be destroyed in reverse order of creation. The sink pointer is shared
 * by the whole process and is not owned.
 */
#include "platform/log/Trace.h"

#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "platform/time/Time.h"

namespace engine {

double jsonFloat(float value) {
    // JSON has no infinity or NaN, so both become 0.
    if (!std::isfinite(value)) return 0.0;
    return std::strtod(fmt::format("{}", value).c_str(), nullptr);
}

void Trace::setSink(TraceSink* sink) { s_sink = sink; }
TraceSink* Trace::sink() { return s_sink; }

Trace::Event Trace::event(std::string_view type) {
    Event e = Event::object();
    // Rounded to the microsecond so that summed frame times print cleanly.
    e["t"] = std::round(Time::unscaledTimeAsDouble() * 1e6) / 1e6;
    e["frame"] = Time::frameCount();
    e["type"] = std::string(type);
    return e;
}

void Trace::write(Event event) {
    if (s_sink) s_sink->write(event);
}

void Trace::emit(std::string_view type, std::string_view key, std::string_view value) {
    if (!s_sink) return;
    Event e = event(type);
    e[std::string(key)] = std::string(value);
    s_sink->write(e);
}

TraceRecorder::TraceRecorder() : m_previous(Trace::sink()) { Trace::setSink(this); }
TraceRecorder::~TraceRecorder() { Trace::setSink(m_previous); }

std::vector<nlohmann::ordered_json> TraceRecorder::ofType(std::string_view type) const {
    std::vector<nlohmann::ordered_json> out;
    for (const auto& e : events) {
        if (e.value("type", "") == type) out.push_back(e);
    }
    return out;
}

int TraceRecorder::count(std::string_view type, std::string_view key, std::string_view value) const {
    int n = 0;
    for (const auto& e : events) {
        if (e.value("type", "") != type) continue;
        auto it = e.find(std::string(key));
        // The string check comes first because get<std::string>() throws on other types; a field
        // holding a number is not counted.
        if (it != e.end() && it->is_string() && it->get<std::string>() == value) ++n;
    }
    return n;
}

}  // namespace engine
