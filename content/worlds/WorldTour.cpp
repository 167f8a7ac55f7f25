// The tour of the built worlds by their gates (WorldTour.h): shortest ways
// between the worlds by breadth-first search over the links, then the order
// of visits that makes the whole closed walk shortest, tried over every set of
// worlds visited so far (twelve worlds at most: a few thousand states).
#include "content/worlds/WorldTour.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <queue>

#include "content/worlds/WorldCatalogue.h"

namespace content::worlds {

namespace {

using Path = std::vector<size_t>;  // catalogue indices, both ends included

// From one world: the fewest gates to each other built world and the world
// before it on that way (SIZE_MAX: not reached).
struct Ways {
    std::vector<int> gates;
    std::vector<size_t> before;
};

Ways waysFrom(size_t from, const std::vector<std::vector<size_t>>& next) {
    Ways w{std::vector<int>(next.size(), -1), std::vector<size_t>(next.size(), SIZE_MAX)};
    std::queue<size_t> open;
    w.gates[from] = 0;
    open.push(from);
    while (!open.empty()) {
        const size_t at = open.front();
        open.pop();
        for (size_t to : next[at]) {
            if (w.gates[to] >= 0) continue;
            w.gates[to] = w.gates[at] + 1;
            w.before[to] = at;
            open.push(to);
        }
    }
    return w;
}

Path wayTo(const Ways& w, size_t to) {
    Path p;
    for (size_t at = to; at != SIZE_MAX; at = w.before[at]) p.push_back(at);
    std::reverse(p.begin(), p.end());
    return p;
}

}  // namespace

WorldTour tourOfWorlds(std::string_view start) {
    return tourOfWorlds(start, [](std::string_view scene) {
        const WorldEntry* e = findWorld(scene);
        return e && e->built();
    });
}

WorldTour tourOfWorlds(std::string_view start, const std::function<bool(std::string_view scene)>& isBuilt) {
    const std::span<const WorldEntry> catalogue = worldCatalogue();
    const size_t n = catalogue.size();
    size_t home = SIZE_MAX;
    for (size_t i = 0; i < n; ++i)
        if (start == catalogue[i].scene && isBuilt(catalogue[i].scene)) home = i;
    WorldTour tour;
    if (home == SIZE_MAX) return tour;

    // The links between built worlds, each world's neighbours in the catalogue's order.
    std::vector<std::vector<size_t>> next(n);
    const auto indexOf = [&](std::string_view scene) {
        for (size_t i = 0; i < n; ++i)
            if (scene == catalogue[i].scene) return i;
        return SIZE_MAX;
    };
    for (const WorldLink& l : worldLinks()) {
        const size_t a = indexOf(l.a), b = indexOf(l.b);
        if (a == SIZE_MAX || b == SIZE_MAX || !isBuilt(catalogue[a].scene) || !isBuilt(catalogue[b].scene)) continue;
        next[a].push_back(b);
        next[b].push_back(a);
    }
    for (std::vector<size_t>& v : next) std::sort(v.begin(), v.end());

    std::vector<Ways> ways;
    for (size_t i = 0; i < n; ++i) ways.push_back(waysFrom(i, next));

    // The worlds to visit: home first, then every built world reached from it.
    std::vector<size_t> stops{home};
    for (size_t i = 0; i < n; ++i) {
        if (i == home || !isBuilt(catalogue[i].scene)) continue;
        if (ways[home].gates[i] >= 0) stops.push_back(i);
        else tour.unreachable.emplace_back(catalogue[i].scene);
    }
    const size_t k = stops.size();
    const size_t all = (size_t{1} << k) - 1;

    // best[set][last]: the fewest gates for a walk from home through the
    // stops of the set, ending at stop last; came[set][last] the stop before.
    constexpr int kNone = INT_MAX;
    std::vector<std::vector<int>> best(all + 1, std::vector<int>(k, kNone));
    std::vector<std::vector<size_t>> came(all + 1, std::vector<size_t>(k, SIZE_MAX));
    best[1][0] = 0;
    for (size_t set = 1; set <= all; ++set) {
        if (!(set & 1)) continue;
        for (size_t last = 0; last < k; ++last) {
            if (best[set][last] == kNone) continue;
            for (size_t to = 1; to < k; ++to) {
                if (set & (size_t{1} << to)) continue;
                const size_t grown = set | (size_t{1} << to);
                const int gates = best[set][last] + ways[stops[last]].gates[stops[to]];
                if (gates < best[grown][to]) {
                    best[grown][to] = gates;
                    came[grown][to] = last;
                }
            }
        }
    }
    size_t last = 0;
    int fewest = kNone;
    for (size_t i = 0; i < k; ++i) {
        if (best[all][i] == kNone) continue;
        const int gates = best[all][i] + ways[stops[i]].gates[home];
        if (gates < fewest) {
            fewest = gates;
            last = i;
        }
    }

    // The stops in order, then the ways between them gate by gate.
    std::vector<size_t> order;
    for (size_t set = all, at = last; at != SIZE_MAX;) {
        order.push_back(stops[at]);
        const size_t before = came[set][at];
        set &= ~(size_t{1} << at);
        at = before;
    }
    std::reverse(order.begin(), order.end());
    order.push_back(home);
    tour.route.emplace_back(catalogue[home].scene);
    for (size_t i = 0; i + 1 < order.size(); ++i) {
        const Path p = wayTo(ways[order[i]], order[i + 1]);
        for (size_t j = 1; j < p.size(); ++j) tour.route.emplace_back(catalogue[p[j]].scene);
    }
    return tour;
}

}  // namespace content::worlds
