// Writes the trace as JSON Lines to a file or to standard output, and keeps
// the counts the end-of-run summary prints.
//
// A trace that cannot be written is an error, never a quiet loss: the first
// failure of the open, of a write, of handing the lines to the file or of the
// close is kept (naming the file and the cause) and nothing more is written;
// the runner says it and ends with a status other than 0.
#pragma once

#include <cstdio>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/log/Trace.h"

namespace app {

class TraceWriter : public engine::TraceSink {
public:
    // path "-" writes to standard output; an empty path writes nothing but still counts.
    bool open(const std::string& path, std::string* outError);
    ~TraceWriter() override;
    void write(const nlohmann::ordered_json& event) override;
    // One event as its line of JSON (without the newline).
    static std::string dumpLine(const nlohmann::ordered_json& event);
    // Hands what was written so far to the file, for a reader following it while the game runs.
    void flush();
    void close();
    // Closes and removes the file it opened: for a run that never started.
    void discard();

    // Whether writing the trace failed, and how ("cannot write the trace file F: No space left on device").
    bool failed() const { return !m_failure.empty(); }
    const std::string& failure() const { return m_failure; }

    const std::map<std::string, int>& countsByType() const { return m_counts; }
    // The scenes loaded, in order, joined by " -> " ("none" for none). A long
    // run's list keeps its first and last kScenesShown, with the count of those between.
    std::string scenesLoaded() const;
    static constexpr size_t kScenesShown = 5;
    int errorCount() const { return m_errors; }
    bool toStdout() const { return m_toStdout; }

private:
    void fail(int error);

    std::FILE* m_out = nullptr;
    bool m_ownsFile = false;
    bool m_toStdout = false;
    std::string m_path;
    std::string m_failure;
    std::map<std::string, int> m_counts;
    std::vector<std::string> m_firstScenes;  // the first kScenesShown
    std::deque<std::string> m_lastScenes;    // the last kScenesShown after those
    size_t m_scenes = 0;                     // scenes loaded in all
    int m_errors = 0;
};

}  // namespace app
