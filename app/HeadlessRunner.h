// Headless play: the game without a window, stepped in frames of a fixed
// length, driven by an optional script, reported in the trace. Returns the
// process exit status.
#pragma once

#include "app/CommandLine.h"

namespace app {

int runHeadless(const Options& options);

}  // namespace app
