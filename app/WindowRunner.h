// Play in a window: the SDL window and GL renderer, sound, every input, the
// frame loop with its rate cap, screenshots (F12, or --screenshot FILE
// --after SECONDS, which saves one and exits), the trace (--trace FILE,
// handed to the file at the end of every frame). Returns the process exit
// status: 0, or 1 with one message when the trace file cannot be written,
// there is no window, no GL 3.3 context or the data folder cannot be used.
//
// A frame whose picture would be the same as the one on screen is stepped but
// not drawn or swapped (the renderer tells), so a game at rest costs little
// more than its steps; the frame-rate cap paces the loop either way.
//
// At the end the log gives the frames, how many were drawn, and the median
// frame time with its frames a second. Setting DRIVEWRIGHT_TIMING=1 also logs
// the start-up phases with the memory resident at each (and how much of it is
// the process' own rather than mapped library files), each shader program's
// build, and the same figures once a second.
#pragma once

#include "app/CommandLine.h"

namespace app {

int runWindow(const Options& options);

}  // namespace app
