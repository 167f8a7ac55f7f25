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

std::string TraceWriter::dumpLine(const nlohmann::ordered_json& event) {
    constexpr auto kReplace = nlohmann::ordered_json::error_handler_t::replace;
    // The time, first, is written in its shortest exact form: the library's
    // own form of a number such as 58.925732 can carry digits of noise
    // ("58.925732000000004") that say nothing more.
    const auto t = event.find("t");
    if (t == event.end() || !t->is_number_float() || event.begin() != t) return event.dump(-1, ' ', false, kReplace);
    std::string time = fmt::format("{}", t->get<double>());
    if (time.find_first_of(".eEn") == std::string::npos) time += ".0";
    nlohmann::ordered_json rest = event;
    rest.erase("t");
    const std::string tail = rest.dump(-1, ' ', false, kReplace);
    return "{\"t\":" + time + (tail.size() > 2 ? "," + tail.substr(1) : "}");
}

void TraceWriter::write(const nlohmann::ordered_json& event) {
    const std::string type = event.value("type", "");
    ++m_counts[type];
    if (type == "error") ++m_errors;
    if (type == "scene" && event.value("action", "") == "load") m_scenes.push_back(event.value("name", ""));
    if (!m_out) return;
    const std::string line = dumpLine(event);
    std::fwrite(line.data(), 1, line.size(), m_out);
    std::fputc('\n', m_out);
}

}  // namespace app
