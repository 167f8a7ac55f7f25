// The lock that keeps one copy of the game on a data folder. Each copy reads
// the whole store when it starts and writes back only what it changed, so two
// copies on one folder would undo each other's purchases; the second is
// refused instead.
//
// It is an advisory flock() on the data folder itself: it leaves no file
// behind, works in a folder that cannot be written, and the kernel lets go of
// it when the process ends, however it ends (a SIGKILL, a crash), so a start
// after a killed game is never refused. The game holds it exclusively; the
// prefs tool's `set` holds it shared for the moment it writes, so that it is
// refused while a game plays on the folder.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class DataFolderLock {
public:
    enum class Kind { Shared, Exclusive };
    enum class Result {
        Taken,
        Held,         // another process holds it
        Unsupported,  // the folder's file system does not lock (some network ones): played without it
    };

    DataFolderLock() = default;
    ~DataFolderLock() { release(); }
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept {
        if (this != &other) {
            release();
            m_fd = other.m_fd;
            other.m_fd = -1;
        }
        return *this;
    }

    // Takes the lock on the folder, waiting up to waitSeconds (s) for a holder
    // to let go (a `prefs set` holds it for a few milliseconds).
    Result take(const std::filesystem::path& dir, Kind kind, double waitSeconds = 0.0);
    void release();
    bool held() const { return m_fd >= 0; }
    // Whether the lock held is on the folder now at dir (not on one that was
    // removed, whatever has been made in its place since).
    bool isOn(const std::filesystem::path& dir) const;

    // The process holding the folder's exclusive lock, as the kernel lists
    // it; 0 when it cannot be told.
    static int holder(const std::filesystem::path& dir);

private:
    int m_fd = -1;
};

}  // namespace engine
