// Helpers for tests of files and the log: a fresh folder under /tmp removed
// with everything in it at the end, and the log's lines captured while a
// capture lives.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "platform/log/Log.h"

namespace testsupport {

class TempDir {
public:
    explicit TempDir(const char* prefix = "dw-test") {
        std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
        const char* made = mkdtemp(pattern.data());
        if (!made) throw std::runtime_error("mkdtemp failed");
        m_path = made;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

class LogCapture {
public:
    LogCapture() : m_file(std::tmpfile()) { engine::Log::setOutput(m_file); }
    ~LogCapture() {
        engine::Log::setOutput(stderr);
        std::fclose(m_file);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Everything said so far, as one text.
    std::string text() const {
        std::fflush(m_file);
        std::rewind(m_file);
        std::string out;
        char buf[4096];
        while (std::fgets(buf, sizeof buf, m_file)) out += buf;
        std::fseek(m_file, 0, SEEK_END);
        return out;
    }
    // Everything said so far, a line each, without the line ends.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        const std::string all = text();
        std::size_t from = 0;
        while (from < all.size()) {
            const std::size_t end = all.find('\n', from);
            out.push_back(all.substr(from, end == std::string::npos ? std::string::npos : end - from));
            if (end == std::string::npos) break;
            from = end + 1;
        }
        return out;
    }

private:
    std::FILE* m_file;
};

}  // namespace testsupport
