// The sanitizers' settings for every test program, and for the game
// executables the tests start (they inherit the environment): leaks are
// reported, and an undefined-behaviour error prints its stack. Set here
// rather than as test properties, where CMake's test discovery splits a list
// of environment variables and loses all but the first.
#include <cstdlib>

extern "C" const char* __asan_default_options() { return "detect_leaks=1"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }

namespace {
// A setting the developer gave on the command line wins.
const bool kChildrenToo = [] {
    setenv("UBSAN_OPTIONS", "print_stacktrace=1", 0);
    return true;
}();
}  // namespace
