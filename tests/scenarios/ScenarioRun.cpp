/*
 * Plays a script through the app and turns the trace it leaves into a list of JSON events, which
 * the static readers then filter in trace order. Stored values reach a run only through the data
 * folder, so setPref has to come before play and name the same folder.
 */
#include "ScenarioRun.h"

#include <sstream>

namespace scenario {

namespace {
// The size check comes first because the unsigned subtraction would wrap for a path shorter than
// the ending.
bool endsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}
}  // namespace

Trace ScenarioTest::play(const std::string& script, double seconds, const std::vector<std::string>& extra,
                         const std::string& dataDir) {
    const apptest::fs::path file = writeFile("play.txt", script);
    const apptest::fs::path traceFile = path("trace.jsonl");
    std::ostringstream s;
    s << seconds;
    std::vector<std::string> args{"--headless", "--seconds", s.str(), "--script", file.string(),
                                  "--data-dir", path(dataDir).string(), "--trace", traceFile.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const apptest::RunResult r = run(args);
    // Not an ASSERT, which cannot be used in a function that returns a value; after a failed run
    // the trace is still read.
    EXPECT_EQ(r.status, 0) << r.describe();
    Trace trace = apptest::readTrace(traceFile);
    // A script error fails the test even when the run exits with 0.
    for (const nlohmann::json& e : apptest::eventsOf(trace, "error")) ADD_FAILURE() << "script error: " << e.dump();
    return trace;
}

void ScenarioTest::setPref(const std::string& key, const std::string& type, const std::string& value,
                           const std::string& dataDir) {
    const apptest::RunResult r = run({"prefs", "set", key, type, value, "--data-dir", path(dataDir).string()});
    ASSERT_EQ(r.status, 0) << r.describe();
}

std::vector<std::string> ScenarioTest::textsOf(const Trace& trace, const std::string& pathEnd) {
    std::vector<std::string> out;
    for (const nlohmann::json& e : trace) {
        // The type is tested first, so the path is looked up only on text events.
        if (e["type"] == "text" && endsWith(e["path"].get<std::string>(), pathEnd)) out.push_back(e["text"]);
    }
    return out;
}

// The pointer leads into the trace passed in, so that trace must outlive it.
const nlohmann::json* ScenarioTest::first(const Trace& trace, const std::function<bool(const nlohmann::json&)>& match) {
    for (const nlohmann::json& e : trace) {
        if (match(e)) return &e;
    }
    return nullptr;
}

double ScenarioTest::timeOf(const Trace& trace, const std::string& type, const std::string& field,
                            const std::string& value) {
    const nlohmann::json* e = first(trace, [&](const nlohmann::json& x) {
        return x["type"] == type && x.contains(field) && x[field].is_string() && x[field] == value;
    });
    return e ? (*e)["t"].get<double>() : -1.0;
}

std::vector<double> ScenarioTest::lastProbePosition(const Trace& trace) {
    const std::vector<nlohmann::json> probes = apptest::eventsOf(trace, "probe");
    if (probes.empty()) return {};
    return probes.back()["pos"].get<std::vector<double>>();
}

std::vector<nlohmann::json> ScenarioTest::shownAtLastDump(const Trace& trace, const std::string& pathEnd) {
    const std::vector<nlohmann::json> dumps = apptest::eventsOf(trace, "ui");
    std::vector<nlohmann::json> out;
    // No dump at all gives the same empty result as a dump without a match.
    if (dumps.empty()) return out;
    for (const nlohmann::json& item : dumps.back()["items"]) {
        if (endsWith(item["path"].get<std::string>(), pathEnd)) out.push_back(item);
    }
    return out;
}

}  // namespace scenario
