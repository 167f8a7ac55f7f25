// Starting the game's executable for the kill rounds and waiting for it:
// posix_spawn with the outputs into files, no shell in between.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace killtest {

namespace fs = std::filesystem;

struct Game {
    fs::path executable;
    std::vector<std::string> environment;  // "NAME=value" entries; empty: this process's own
    fs::path workingDir;                   // empty: this process's own
};

struct Child {
    pid_t pid = -1;
    std::string error;  // why it could not start
};
// Starts the executable with the arguments, standard output and error into the files.
Child spawn(const Game& game, const std::vector<std::string>& args, const fs::path& outFile, const fs::path& errFile);
// Waits for the child; its exit status, or 128 + N when a signal N ended it;
// after the time-out the child is killed and -1 is answered.
int waitFor(pid_t pid, std::chrono::milliseconds timeout);
// The exit status if the child has ended, without waiting.
std::optional<int> exited(pid_t pid);

}  // namespace killtest
