#include "app/TraceWriter.h"

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

namespace app {

bool TraceWriter::open(const std::string& path, std::string* outError) {
    if (path.empty()) return true;
    if (path == "-") {
        m_out = stdout;
        return true;
    }
    m_out = std::fopen(path.c_str(), "w");
    if (!m_out) {
        if (outError) *outError = fmt::format("cannot write the trace file {}: {}", path, std::strerror(errno));
        return false;
    }
    m_ownsFile = true;
    m_path = path;
    return true;
}

TraceWriter::~TraceWriter() { close(); }

void TraceWriter::flush() {
    if (m_out) std::fflush(m_out);
}

void TraceWriter::close() {
    if (m_out && m_ownsFile) std::fclose(m_out);
    if (m_out == stdout) std::fflush(stdout);
    m_out = nullptr;
    m_ownsFile = false;
}

void TraceWriter::discard() {
    const bool remove = m_ownsFile;
    close();
    if (remove) std::remove(m_path.c_str());
}

void TraceWriter::write(const nlohmann::ordered_json& event) {
    const std::string type = event.value("type", "");
    ++m_counts[type];
    if (type == "error") ++m_errors;
    if (type == "scene" && event.value("action", "") == "load") m_scenes.push_back(event.value("name", ""));
    if (!m_out) return;
    const std::string line = event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    std::fwrite(line.data(), 1, line.size(), m_out);
    std::fputc('\n', m_out);
}

}  // namespace app
