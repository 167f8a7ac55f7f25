// drivewright_tour: prints the headless script of the tour of the built worlds
// by their gates, from the island or the world named, for scripts/tour.
//
//   drivewright_tour [--timed] [START]   the script on standard output (--timed: a probe
//                                        every frame of each transfer); the route and
//                                        the worlds it cannot reach on standard error
//   drivewright_tour --worlds            what each built world holds (WorldContents.h), as JSON
#include <cstdio>
#include <string>

#include "TourScript.h"
#include "WorldContents.h"
#include "content/worlds/WorldCatalogue.h"
#include "content/worlds/WorldTour.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--worlds") {
        std::puts(tour::worldContentsJson().c_str());
        return 0;
    }
    bool timed = false;
    std::string start = "demo";
    int words = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--timed") {
            timed = true;
        } else if (a.starts_with("-") || ++words > 1) {
            std::fprintf(stderr, "usage: drivewright_tour [--timed] [START] | --worlds\n");
            return 2;
        } else {
            start = a;
        }
    }
    const content::worlds::WorldEntry* entry = content::worlds::findWorld(start);
    if (!entry || !entry->built()) {
        std::fprintf(stderr, "drivewright_tour: \"%s\" is no built world of the catalogue\n", start.c_str());
        return 2;
    }
    const content::worlds::WorldTour route = content::worlds::tourOfWorlds(start);
    const tour::TourScript script = tour::tourScript(route.route, timed);
    std::fputs(script.text.c_str(), stdout);
    std::string line = "route:";
    for (const std::string& w : route.route) line += " " + w;
    std::fprintf(stderr, "%s\n", line.c_str());
    for (const std::string& w : route.unreachable)
        std::fprintf(stderr, "not reached: %s (no way to it through built worlds)\n", w.c_str());
    return 0;
}
