/*
 * Turns each event into one line of JSON and counts it on the way. The counting goes on without an
 * output or after a failure; the writing stops at the first failure, whose text is the one kept.
 * Ask about failure after the close, since buffered lines may fail only there.
 */
#include "app/TraceWriter.h"

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

namespace app {

bool TraceWriter::open(const std::string& path, std::string* outError) {
    if (path.empty()) return true;
    if (path == "-") {
        m_out = stdout;
        m_toStdout = true;
        return true;
    }
    m_path = path;
    m_out = std::fopen(path.c_str(), "w");
    if (!m_out) {
        fail(errno);
        if (outError) *outError = m_failure;
        return false;
    }
    m_ownsFile = true;
    return true;
}

TraceWriter::~TraceWriter() { close(); }

void TraceWriter::fail(int error) {
    if (failed()) return;
    // The write, the flush and the close clear errno first, so 0 from them means that no cause was
    // given, not a leftover from an earlier call.
    const std::string cause = error != 0 ? std::strerror(error) : "the write failed";
    m_failure = m_toStdout ? fmt::format("cannot write the trace to standard output: {}", cause)
                           : fmt::format("cannot write the trace file {}: {}", m_path, cause);
}

void TraceWriter::flush() {
    if (!m_out || failed()) return;
    errno = 0;
    if (std::fflush(m_out) != 0 || std::ferror(m_out)) fail(errno);
}

void TraceWriter::close() {
    if (!m_out) return;
    errno = 0;
    if (m_ownsFile) {
        // The close hands the last lines to the file: its failure loses them too.
        if (std::fclose(m_out) != 0 && !failed()) fail(errno);
    } else {
        flush();
    }
    m_out = nullptr;
    m_ownsFile = false;
}

void TraceWriter::discard() {
    // Read before the close, which resets it; standard output is not removed.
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
    // Keeps a whole number a float: 58 is written as 58.0.
    if (time.find_first_of(".eEn") == std::string::npos) time += ".0";
    nlohmann::ordered_json rest = event;
    rest.erase("t");
    const std::string tail = rest.dump(-1, ' ', false, kReplace);
    // The rest loses its opening brace: {"type":"end"} gives {"t":58.0,"type":"end"}, while an
    // empty {} (2 characters) only adds the closing brace.
    return "{\"t\":" + time + (tail.size() > 2 ? "," + tail.substr(1) : "}");
}

void TraceWriter::write(const nlohmann::ordered_json& event) {
    const std::string type = event.value("type", "");
    ++m_counts[type];
    if (type == "error") ++m_errors;
    if (type == "scene" && event.value("action", "") == "load") {
        std::string name = event.value("name", "");
        if (m_firstScenes.size() < kScenesShown) {
            m_firstScenes.push_back(std::move(name));
        } else {
            m_lastScenes.push_back(std::move(name));
            // With 5 shown, loads 1 to 5 fill the first list and 6 to 10 this one; load 11 pushes
            // out 6.
            if (m_lastScenes.size() > kScenesShown) m_lastScenes.pop_front();
        }
        ++m_scenes;
    }
    if (!m_out || failed()) return;
    std::string line = dumpLine(event);
    line += '\n';
    errno = 0;
    if (std::fwrite(line.data(), 1, line.size(), m_out) != line.size()) fail(errno);
}

std::string TraceWriter::scenesLoaded() const {
    if (m_scenes == 0) return "none";
    std::string out;
    auto add = [&out](const std::string& text) { out += (out.empty() ? "" : " -> ") + text; };
    for (const std::string& s : m_firstScenes) add(s);
    // Cannot go below zero, since a load enters one list at most and is always counted: 12 loads
    // leave 12 - 5 - 5 = 2 between.
    const size_t between = m_scenes - m_firstScenes.size() - m_lastScenes.size();
    if (between > 0) add(fmt::format("({} more)", between));
    for (const std::string& s : m_lastScenes) add(s);
    return out;
}

}  // namespace app
