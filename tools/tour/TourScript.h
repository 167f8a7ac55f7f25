// The headless script of the tour of the worlds (content/worlds/WorldTour.h):
// for each gate on the route the car is put where a driver lines up for it,
// driven through it on the gas, and once it stands in the next world its start
// positions are listed and the car probed; back in the first world, the run ends.
// A timed script also probes the car every frame from just before each gate
// to its probe in the next world, so that every frame of a transfer leaves a
// line in the trace (a reader of the trace file sees when each frame ended)
// and the car is seen on the next world's start in the frame it is put there.
#pragma once

#include <string>
#include <vector>

namespace tour {

// One gate of the tour and when the script takes it.
struct TourLeg {
    std::string from, to;
    double at = 0.0;       // (s) the car put on the gate's approach
    double arrived = 0.0;  // (s) by then it stands in `to`: the probe and the list of start positions
};

struct TourScript {
    std::vector<TourLeg> legs;
    std::string text;  // the script, for `drivewright --headless --script`
    double end = 0.0;  // (s) its `quit`
};

// (s) the first leg's start: the countdown of a quick start is over by then.
inline constexpr double kTourFirstLeg = 4.0;
// (s) from one leg to the next: the drive to the gate, the transfer and a rest.
inline constexpr double kTourLeg = 6.5;

// The script that drives the route (its first world is where the run starts).
TourScript tourScript(const std::vector<std::string>& route, bool timed = false);

}  // namespace tour
