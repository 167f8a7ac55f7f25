// Play in a window: the SDL window and GL renderer, sound, every input, the
// frame loop with its rate cap, screenshots (F12, or --screenshot FILE
// --after SECONDS, which saves one and exits). Returns the process exit
// status: 0, or 1 with one message when there is no window, no GL 3.3
// context or the data folder cannot be used.
//
// Setting DRIVEWRIGHT_TIMING=1 logs the frame-time figures once a second as
// well as at the end.
#pragma once

#include "app/CommandLine.h"

namespace app {

int runWindow(const Options& options);

}  // namespace app
