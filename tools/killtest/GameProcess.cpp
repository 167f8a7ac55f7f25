/*
 * Runs a program as a child process and collects how it ended. spawn starts it with input from
 * /dev/null and both outputs going into files, and hands back a pid or an error text. The pid then
 * goes to exited, which polls once, or to waitFor, which polls through exited until its deadline
 * and then kills. A child gives its status only once: the call that returns it also reaps the
 * process, so the pid must not be used after that.
 */
#include "GameProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include <fmt/format.h>

extern char** environ;

namespace killtest {

namespace {

// The result points into the strings' own buffers, so the vector passed in must outlive it and
// stay unchanged. The closing null marks the end of the list for posix_spawn.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

}  // namespace

Child spawn(const Game& game, const std::vector<std::string>& args, const fs::path& outFile, const fs::path& errFile) {
    Child child;
    std::vector<std::string> argv{game.executable.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env = game.environment;
    if (env.empty())
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
    std::vector<char*> argp = pointers(argv);
    std::vector<char*> envp = pointers(env);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!game.workingDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, game.workingDir.c_str());
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself instead of setting errno, so rc is what strerror
    // gets.
    if (rc != 0) {
        child.error = fmt::format("cannot start {}: {}", argv[0], std::strerror(rc));
        return child;
    }
    child.pid = pid;
    return child;
}

std::optional<int> exited(pid_t pid) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    // Covers both 0, the child still runs, and -1, there is no such child to wait for.
    if (done != pid) return std::nullopt;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int waitFor(pid_t pid, std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        if (const std::optional<int> status = exited(pid)) return *status;
        if (Clock::now() > deadline) {
            kill(pid, SIGKILL);
            int status = 0;
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace killtest
