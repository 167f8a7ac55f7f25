// The headless script of the tour of the worlds (TourScript.h).
#include "TourScript.h"

#include <fmt/format.h>

#include "content/worlds/WorldBuilder.h"
#include "content/worlds/WorldCatalogue.h"

namespace tour {

namespace {

// (s) W held from the approach: the car reaches the gate in about 1.8 s on
// asphalt, 4.2 s on snow, and drives on from the next world's start for the rest.
constexpr double kGas = 5.0;
constexpr double kSettle = 6.0;   // (s) from the approach to the probe in the next world
constexpr double kFrame = 0.02;   // (s) the headless runner's frame
constexpr double kTimedFrom = 1.0;  // (s) after the approach: the car is not at the gate before

}  // namespace

TourScript tourScript(const std::vector<std::string>& route, bool timed) {
    TourScript s;
    s.text = "# The tour of the worlds by their gates:";
    for (const std::string& w : route) s.text += " " + w;
    s.text += "\n";
    double t = kTourFirstLeg;
    for (size_t i = 0; i + 1 < route.size(); ++i) {
        TourLeg leg{route[i], route[i + 1], t, t + kSettle};
        const std::string gate = content::worlds::gateName(leg.to);
        s.text += fmt::format("at {:.2f} goto {}\n", t, content::worlds::WorldBuilder::gateApproachName(gate));
        s.text += fmt::format("at {:.2f} key W {:.2f}\n", t + 0.1, kGas);
        if (timed) {
            const int frames = static_cast<int>((kSettle - kTimedFrom) / kFrame + 0.5);
            for (int f = 0; f < frames; ++f) s.text += fmt::format("at {:.2f} probe\n", t + kTimedFrom + f * kFrame);
        }
        s.text += fmt::format("at {:.2f} find StartPosition\n", leg.arrived);
        s.text += fmt::format("at {:.2f} probe\n", leg.arrived);
        s.legs.push_back(leg);
        t += kTourLeg;
    }
    s.end = t;
    s.text += fmt::format("at {:.2f} quit\n", s.end);
    return s;
}

}  // namespace tour
