/*
 * Locks a folder with flock() on an open descriptor of it, which m_fd keeps for as long as the
 * lock is held. take() sets m_fd only on success, release() closes it, and isOn() compares the
 * folder it refers to with the one a path names now. holder() needs no lock object: it searches
 * the kernel's own list of locks.
 */
#include "platform/prefs/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>

namespace engine {

DataFolderLock::Result DataFolderLock::take(const std::filesystem::path& dir, Kind kind, double waitSeconds) {
    // An flock() belongs to the open descriptor, so a lock still held here could conflict with the
    // new one below, even within this process.
    release();
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Result::Unsupported;
    const int how = (kind == Kind::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(waitSeconds);
    for (;;) {
        if (::flock(fd, how) == 0) {
            m_fd = fd;
            return Result::Taken;
        }
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) {
            ::close(fd);
            return Result::Unsupported;
        }
        // Tested after a try, so a wait of 0 still makes one attempt.
        if (std::chrono::steady_clock::now() >= until) {
            ::close(fd);
            return Result::Held;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void DataFolderLock::release() {
    if (m_fd >= 0) ::close(m_fd);  // closing lets go of the lock
    m_fd = -1;
}

bool DataFolderLock::isOn(const std::filesystem::path& dir) const {
    struct stat mine{}, there{};
    if (m_fd < 0 || ::fstat(m_fd, &mine) != 0 || ::stat(dir.c_str(), &there) != 0) return false;
    // The open descriptor keeps a removed folder's inode in use, so a folder remade at the same
    // path has another number.
    return mine.st_dev == there.st_dev && mine.st_ino == there.st_ino;
}

int DataFolderLock::holder(const std::filesystem::path& dir) {
    struct stat st{};
    if (::stat(dir.c_str(), &st) != 0) return 0;
    // Lines such as "3: FLOCK  ADVISORY  WRITE 1234 00:2d:56789 0 EOF" (device numbers in hex).
    std::FILE* f = std::fopen("/proc/locks", "r");
    if (!f) return 0;
    char line[256];
    int pid = 0;
    while (pid == 0 && std::fgets(line, sizeof line, f)) {
        char type[16], mode[16], access[16];
        int who = 0;
        unsigned major = 0, minor = 0;
        unsigned long inode = 0;
        // A waiter's line has "->" before the type, so %d meets a word, fewer than 7 fields are
        // read and the line is skipped.
        if (std::sscanf(line, "%*d: %15s %15s %15s %d %x:%x:%lu", type, mode, access, &who, &major, &minor, &inode) !=
            7)
            continue;
        if (std::string(type) == "FLOCK" && std::string(access) == "WRITE" && major == ::major(st.st_dev) &&
            minor == ::minor(st.st_dev) && inode == st.st_ino)
            pid = who;
    }
    std::fclose(f);
    return pid;
}

}  // namespace engine
