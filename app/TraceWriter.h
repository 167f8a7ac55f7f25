// Writes the trace as JSON Lines to a file or to standard output, and keeps
// the counts the end-of-run summary prints.
#pragma once

#include <cstdio>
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

    const std::map<std::string, int>& countsByType() const { return m_counts; }
    const std::vector<std::string>& scenesLoaded() const { return m_scenes; }
    int errorCount() const { return m_errors; }
    bool toStdout() const { return m_out == stdout; }

private:
    std::FILE* m_out = nullptr;
    bool m_ownsFile = false;
    std::string m_path;
    std::map<std::string, int> m_counts;
    std::vector<std::string> m_scenes;
    int m_errors = 0;
};

}  // namespace app
