// Determinism pinned: a scripted run (tests/app/figures/pinned-run.txt, seed
// 42) must give the trace whose digest is stored in
// tests/app/figures/trace-digest.json, event for event and bit for bit in
// every number, but for the run's wall time. Comparing two runs with each
// other (ScriptTest) misses a change that moves both alike; this catches it.
//
// When the game's behaviour changes on purpose, scripts/update-trace-digest
// runs this test with DW_UPDATE_TRACE_DIGEST=1, which writes the digest anew.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "AppRun.h"

#ifndef DW_APP_FIGURES
#error "DW_APP_FIGURES must name tests/app/figures in the source tree"
#endif
#ifndef DW_APP_TEST_OUT
#error "DW_APP_TEST_OUT must name a folder of the build for the run's trace"
#endif

namespace apptest {
namespace {

constexpr const char* kSeed = "42";

// 64-bit FNV-1a over the lines, each with its newline.
class Digest {
public:
    void add(const std::string& line) {
        for (unsigned char c : line) feed(c);
        feed('\n');
    }
    std::string hex() const {
        char out[17];
        std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(m_hash));
        return out;
    }

private:
    void feed(unsigned char c) {
        m_hash ^= c;
        m_hash *= 0x100000001b3ull;
    }
    std::uint64_t m_hash = 0xcbf29ce484222325ull;
};

struct Figures {
    int events = 0;
    std::string digest;
    std::map<std::string, std::pair<int, std::string>> types;  // type -> (events, digest)

    nlohmann::ordered_json toJson() const {
        nlohmann::ordered_json j;
        j["note"] = "The digest of the trace of pinned-run.txt played headless with --seed 42, without the end's "
                    "wall time. Written by scripts/update-trace-digest; change it only when the game's behaviour "
                    "changes on purpose.";
        j["events"] = events;
        j["digest"] = digest;
        nlohmann::ordered_json types = nlohmann::ordered_json::object();
        for (const auto& [type, figure] : this->types)
            types[type] = {{"events", figure.first}, {"digest", figure.second}};
        j["types"] = types;
        return j;
    }
    static Figures fromJson(const nlohmann::json& j) {
        Figures f;
        f.events = j.at("events").get<int>();
        f.digest = j.at("digest").get<std::string>();
        for (const auto& [type, figure] : j.at("types").items())
            f.types[type] = {figure.at("events").get<int>(), figure.at("digest").get<std::string>()};
        return f;
    }
};

// The trace as it is compared: each event's line as written, the end without
// its wall time (the only field that depends on the machine's speed).
std::vector<std::string> canonicalLines(const std::vector<nlohmann::json>& trace) {
    std::vector<std::string> out;
    for (nlohmann::json e : trace) {
        if (e.value("type", "") == "end") e.erase("wall");
        out.push_back(e.dump());
    }
    return out;
}

Figures figuresOf(const std::vector<nlohmann::json>& trace, const std::vector<std::string>& lines) {
    Figures f;
    Digest all;
    std::map<std::string, Digest> byType;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string type = trace[i].value("type", "?");
        all.add(lines[i]);
        byType[type].add(lines[i]);
        ++f.types[type].first;
    }
    f.events = static_cast<int>(lines.size());
    f.digest = all.hex();
    for (auto& [type, figure] : f.types) figure.second = byType[type].hex();
    return f;
}

// What differs between the run and the stored figures, type by type.
std::string differences(const Figures& now, const Figures& stored) {
    std::ostringstream out;
    std::map<std::string, bool> types;
    for (const auto& [t, _] : now.types) types[t] = true;
    for (const auto& [t, _] : stored.types) types[t] = true;
    for (const auto& [type, _] : types) {
        const auto a = now.types.find(type);
        const auto b = stored.types.find(type);
        const int countNow = a == now.types.end() ? 0 : a->second.first;
        const int countStored = b == stored.types.end() ? 0 : b->second.first;
        const std::string digestNow = a == now.types.end() ? "-" : a->second.second;
        const std::string digestStored = b == stored.types.end() ? "-" : b->second.second;
        if (countNow != countStored) {
            out << "  " << type << ": " << countNow << " events, " << countStored << " stored\n";
        } else if (digestNow != digestStored) {
            out << "  " << type << ": the same " << countNow << " events, other contents\n";
        }
    }
    return out.str();
}

class PinnedTrace : public AppTest {};

TEST_F(PinnedTrace, TheScriptedRunGivesTheStoredTraceDigest) {
    const fs::path script = fs::path(DW_APP_FIGURES) / "pinned-run.txt";
    const fs::path stored = fs::path(DW_APP_FIGURES) / "trace-digest.json";
    const fs::path traceFile = path("trace.jsonl");
    const RunResult r = run({"--headless", "--script", script.string(), "--seed", kSeed, "--data-dir",
                             path("data").string(), "--trace", traceFile.string()});
    ASSERT_EQ(r.status, 0) << r.describe();
    const std::vector<nlohmann::json> trace = readTrace(traceFile);

    // The run did what the script says, so the digest pins something.
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(eventsOf(trace, "probe").size(), 6u);
    EXPECT_TRUE(hasSceneLoad(trace, "desert")) << "the gate was not taken";
    EXPECT_TRUE(hasSceneLoad(trace, "garage")) << "the pause menu did not lead to the garage";
    EXPECT_EQ(countEvents(trace, "analytics", "name", "contract_started"), 1);
    EXPECT_TRUE(eventsOf(trace, "error").empty()) << "a command of the pinned script found nothing to act on";

    const std::vector<std::string> lines = canonicalLines(trace);
    const Figures now = figuresOf(trace, lines);
    // The run's trace as compared, kept in the build for a diff against an earlier run's.
    const fs::path kept = fs::path(DW_APP_TEST_OUT) / "pinned-trace.jsonl";
    {
        std::ofstream out(kept);
        for (const std::string& line : lines) out << line << '\n';
    }

    if (std::getenv("DW_UPDATE_TRACE_DIGEST")) {
        std::ofstream out(stored);
        out << now.toJson().dump(2) << '\n';
        ASSERT_TRUE(out.good()) << "cannot write " << stored;
        std::printf("trace digest written to %s: %d events, digest %s\n", stored.string().c_str(), now.events,
                    now.digest.c_str());
        return;
    }

    const std::string text = readFile(stored);
    ASSERT_FALSE(text.empty()) << stored << " is missing: run scripts/update-trace-digest to make it";
    const Figures pinned = Figures::fromJson(nlohmann::json::parse(text));
    EXPECT_EQ(now.digest, pinned.digest)
        << "The trace of " << script.string() << " (seed " << kSeed << ") is not the pinned one in "
        << stored.string() << ": " << now.events << " events now, " << pinned.events << " stored.\n"
        << differences(now, pinned) << "This run's trace is kept in " << kept.string()
        << " for a diff against a run of the earlier code.\n"
        << "If the game's behaviour changed on purpose, run scripts/update-trace-digest and commit the new "
           "digest with the change. If not, the change made runs come out differently (order of events, "
           "a number computed otherwise, or something that depends on the machine or the clock).";
}

}  // namespace
}  // namespace apptest
