// Scripted headless runs of the driving scene: a script, a data folder of
// the test's own and the trace read back, with small readers for what the
// scenarios check (the texts an object showed, in order; the first event that
// matches; the stored values).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/AppRun.h"

namespace scenario {

using Trace = std::vector<nlohmann::json>;

// The quick start into a world with a car, as `--world W --car C`.
inline std::vector<std::string> quickStart(const std::string& world = "testground",
                                           const std::string& car = "MustangDefault") {
    return {"--world", world, "--car", car};
}

class ScenarioTest : public apptest::AppTest {
protected:
    // Runs the script headless for the given seconds with extra arguments;
    // fails the test unless the run exits with 0.
    Trace play(const std::string& script, double seconds, const std::vector<std::string>& extra = {},
               const std::string& dataDir = "data");
    // `prefs set KEY TYPE VALUE` on the data folder, before a run.
    void setPref(const std::string& key, const std::string& type, const std::string& value,
                 const std::string& dataDir = "data");

    // The texts shown by objects whose path ends with pathEnd, in order.
    static std::vector<std::string> textsOf(const Trace& trace, const std::string& pathEnd);
    // The first event for which the predicate holds, or null.
    static const nlohmann::json* first(const Trace& trace, const std::function<bool(const nlohmann::json&)>& match);
    // The time of the first event of a type with a field of a value; -1 when none.
    static double timeOf(const Trace& trace, const std::string& type, const std::string& field,
                         const std::string& value);
    // The last probe event's position.
    static std::vector<double> lastProbePosition(const Trace& trace);
    // The shown UI items of the last `dump ui` whose path ends with pathEnd.
    static std::vector<nlohmann::json> shownAtLastDump(const Trace& trace, const std::string& pathEnd);
};

}  // namespace scenario
