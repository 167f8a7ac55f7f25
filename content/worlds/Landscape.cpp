/*
 * Builds drivable terrain in two stages. Yards and roads are first collected, and each gets its
 * surface height when it is added: a yard from the mean of the raw ground, a road from a resampled
 * curve whose heights are smoothed, limited in gradient and then pinned to what it meets. finish()
 * then blends these surfaces into the height field by weight and stores per-sample weights and
 * paved distances for the later queries. Order matters: a road is pinned only to yards and roads
 * already added, and nothing added after finish() reaches the field. In a Vec2 the y component
 * holds world z.
 */
#include "content/worlds/Landscape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace content::worlds {

namespace {

constexpr float kRoadStep = 2.0f;        // (m) between the road's centre points
constexpr float kMaxGradient = 0.11f;    // rise per metre a road may have
// With centre points 2 m apart this averages 13 heights, 12 m either way along the road, and the
// passes repeated on top of each other widen that reach.
constexpr int kSmoothRadius = 6;         // centre points either side averaged into the profile
constexpr int kSmoothPasses = 3;
constexpr float kFlatBeyondEdge = 1.0f;  // (m) flat ground either side of a paved strip
constexpr float kPinBlend = 40.0f;       // (m) a road end eases into the surface it meets over this

float smoothstep01(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only set the directions there, so
// neighbouring segments join without a kink.
Vec2 catmullRom(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

// The curve through the controls, as a dense polyline.
std::vector<Vec2> densePolyline(const std::vector<Vec2>& c, bool loop) {
    std::vector<Vec2> out;
    const int n = static_cast<int>(c.size());
    if (n < 2) return c;
    // An open curve repeats its end control where a neighbour is lacking. A loop wraps, and the
    // second modulo handles negative indices: with n = 5, index -1 gives (-1 + 5) % 5 = 4.
    const auto at = [&](int i) {
        if (loop) return c[static_cast<size_t>(((i % n) + n) % n)];
        return c[static_cast<size_t>(std::clamp(i, 0, n - 1))];
    };
    const int segments = loop ? n : n - 1;
    constexpr int kSub = 24;
    for (int s = 0; s < segments; ++s) {
        // t stops at 23/24, because the next segment starts with the shared control at t = 0. The
        // last control therefore has to be added after the loop, and for a loop that is the first
        // control again, so first and last points coincide.
        for (int k = 0; k < kSub; ++k) out.push_back(catmullRom(at(s - 1), at(s), at(s + 1), at(s + 2), k / float(kSub)));
    }
    out.push_back(loop ? c.front() : c.back());
    return out;
}

// Points every step metres along a polyline (its last point included).
std::vector<Vec2> resample(const std::vector<Vec2>& line, float step) {
    std::vector<Vec2> out;
    if (line.empty()) return out;
    out.push_back(line.front());
    // Length walked since the last point put out, so the spacing runs on across corners of the
    // polyline. With a step of 2 and a first piece 5 long, points fall at 2 and 4 and 1 is
    // carried, so the next point lies 1 into the following piece.
    float carried = 0.0f;
    for (size_t i = 1; i < line.size(); ++i) {
        const Vec2 a = line[i - 1], b = line[i];
        const float len = glm::length(b - a);
        float at = step - carried;
        while (at <= len) {
            out.push_back(a + (b - a) * (at / len));
            at += step;
        }
        carried = len - (at - step);
    }
    // A remainder of up to a quarter step moves the last point onto the line's end rather than
    // adding a very short piece. The last gap can thus differ from the step, which is why later
    // code reads the stored distances instead of assuming 2 m.
    if (glm::length(out.back() - line.back()) > step * 0.25f) out.push_back(line.back());
    else out.back() = line.back();
    return out;
}

// Projects p on the segment and clamps to its ends; outT receives the clamped fraction from a to
// b. A segment of no length counts as the point a, which avoids dividing by zero.
float distanceToSegment(Vec2 p, Vec2 a, Vec2 b, float* outT) {
    const Vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    if (outT) *outT = t;
    return glm::length(p - (a + ab * t));
}

// The arguments are x before z, so +z gives 0 and +x gives 90 degrees.
float headingOf(Vec2 d) { return glm::degrees(std::atan2(d.x, d.y)); }

// (m) from p to the yard's rectangle; 0 inside.
float yardDistance(const Yard& y, Vec2 p) {
    const float r = glm::radians(-y.yaw);
    const Vec2 d = p - y.centre;
    // Into the yard's frame: its z axis is the heading yaw.
    const Vec2 local{d.x * std::cos(r) + d.y * std::sin(r), -d.x * std::sin(r) + d.y * std::cos(r)};
    // Only the excess past each half size counts, so the distance is straight out from a side and
    // diagonal from a corner.
    const float dx = std::max(std::fabs(local.x) - y.halfSize.x, 0.0f);
    const float dz = std::max(std::fabs(local.y) - y.halfSize.y, 0.0f);
    return std::hypot(dx, dz);
}

// (m) how far inside the yard's rectangle a point lies: to its nearest edge.
float signedInside(const Yard& y, Vec2 p) {
    const float r = glm::radians(-y.yaw);
    const Vec2 d = p - y.centre;
    const Vec2 local{d.x * std::cos(r) + d.y * std::sin(r), -d.x * std::sin(r) + d.y * std::cos(r)};
    return std::max(std::min(y.halfSize.x - std::fabs(local.x), y.halfSize.y - std::fabs(local.y)), 0.0f);
}

}  // namespace

// The inverse of the turn in yardDistance(): with a yaw of 90, local (0, 1) comes out as one metre
// along +x from the centre. The two must keep the same sign convention.
Vec2 yardPoint(const Yard& yard, Vec2 local) {
    const float r = glm::radians(yard.yaw);
    // The yard's x axis is (cos, −sin), its z axis (sin, cos) for a heading of yaw.
    return yard.centre + Vec2(local.x * std::cos(r) + local.y * std::sin(r), -local.x * std::sin(r) + local.y * std::cos(r));
}

// The samples span one gap fewer than their count: 5 samples 2 m apart cover 8 m, so m_half is 4
// and they lie from -4 to 4.
Landscape::Landscape(int samples, float cell, HeightFn ground)
    : m_samples(samples), m_cell(cell), m_half((static_cast<float>(samples) - 1.0f) * cell * 0.5f),
      m_ground(std::move(ground)) {
    m_field = std::make_shared<engine::HeightField>(samples, samples, cell);
}

// The pointer leads into m_roads, so a later addRoad() can reallocate the vector and leave it
// dangling. Null when no road has the name; the first one added wins among equal names.
const Road* Landscape::road(const std::string& name) const {
    for (const Road& r : m_roads)
        if (r.name == name) return &r;
    return nullptr;
}

const Yard* Landscape::yard(const std::string& name) const {
    for (const Yard& y : m_yards)
        if (y.name == name) return &y;
    return nullptr;
}

const Yard& Landscape::addYard(Yard yard, std::optional<float> height, float minHeight) {
    if (height) {
        yard.height = *height;
    } else {
        float sum = 0.0f;
        int n = 0;
        // A 9 by 9 grid reaching the yard's edges, 81 ground heights in its own turned frame.
        // minHeight bounds only this mean; a height given by the caller is taken as it is.
        for (int i = -4; i <= 4; ++i) {
            for (int k = -4; k <= 4; ++k) {
                const Vec2 p = yardPoint(yard, {yard.halfSize.x * i / 4.0f, yard.halfSize.y * k / 4.0f});
                sum += m_ground(p.x, p.y);
                ++n;
            }
        }
        yard.height = std::max(sum / static_cast<float>(n), minHeight);
    }
    m_yards.push_back(std::move(yard));
    return m_yards.back();
}

// Yards are asked before roads, and within each kind the first added that covers p answers,
// including the flat metre beyond its edge.
std::optional<float> Landscape::surfaceAt(Vec2 p) const {
    for (const Yard& y : m_yards) {
        if (yardDistance(y, p) <= kFlatBeyondEdge) return y.height;
    }
    return roadSurfaceAt(p);
}

std::optional<float> Landscape::roadSurfaceAt(Vec2 p) const {
    for (const Road& r : m_roads) {
        float along = 0.0f;
        const RoadPoint q = nearestOn(r, p, &along);
        if (glm::length(Vec2(q.position.x, q.position.z) - p) <= r.width * 0.5f + kFlatBeyondEdge) return q.position.y;
    }
    return std::nullopt;
}

// Shifts a finished profile so that the road meets the surfaces it touches. It must run after
// smoothing and the gradient limit, since either could pull the joint off its height again, and
// before the road is stored, so that roadSurfaceAt() finds only earlier roads and not this one.
void Landscape::pin(Road& road, std::vector<float>& h) const {
    if (h.size() < 2) return;
    // Capping at 45% of the length keeps the blends of the two ends apart: a 50 m road eases over
    // 22.5 m at each end, so correcting one end leaves the other where it was.
    const float blend = std::min(kPinBlend, road.length() * 0.45f);
    // Through a yard the road takes the yard's height, easing into it either side.
    for (const Yard& y : m_yards) {
        std::vector<float> inside;
        for (size_t i = 0; i < h.size(); ++i) {
            if (yardDistance(y, {road.centre[i].x, road.centre[i].z}) <= kFlatBeyondEdge) inside.push_back(road.distance[i]);
        }
        if (inside.empty()) continue;
        for (size_t i = 0; i < h.size(); ++i) {
            // Measured along the road to the closest centre point in the yard. It is 0 for points
            // inside, which therefore get exactly the yard's height.
            float nearestInside = std::numeric_limits<float>::max();
            for (float s : inside) nearestInside = std::min(nearestInside, std::fabs(s - road.distance[i]));
            h[i] += (y.height - h[i]) * (1.0f - smoothstep01(0.0f, blend, nearestInside));
        }
    }
    if (road.loop) return;
    // Ends are matched after the yards, so an end on both a yard and an earlier road finishes at
    // the road's height. The whole offset applies at the end and fades with distance: 2 m off with
    // a 40 m blend moves the point 20 m in by 1 m.
    for (int end = 0; end < 2; ++end) {
        const size_t at = end == 0 ? 0 : h.size() - 1;
        const std::optional<float> surface = roadSurfaceAt({road.centre[at].x, road.centre[at].z});
        if (!surface) continue;
        const float delta = *surface - h[at];
        for (size_t i = 0; i < h.size(); ++i) {
            const float fromEnd = end == 0 ? road.distance[i] : road.length() - road.distance[i];
            h[i] += delta * (1.0f - smoothstep01(0.0f, blend, fromEnd));
        }
    }
}

// Lays the curve out flat, works on the heights in a separate list h, and writes them into the
// centre points last. The reference returned leads into m_roads and holds only until the next
// addRoad().
const Road& Landscape::addRoad(Road road, float minHeight) {
    const std::vector<Vec2> line = resample(densePolyline(road.controls, road.loop), kRoadStep);
    road.centre.clear();
    road.distance.clear();
    float s = 0.0f;
    for (size_t i = 0; i < line.size(); ++i) {
        if (i > 0) s += glm::length(line[i] - line[i - 1]);
        road.centre.push_back({line[i].x, 0.0f, line[i].y});
        road.distance.push_back(s);
    }
    const int n = static_cast<int>(line.size());
    std::vector<float> h(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) h[static_cast<size_t>(i)] = std::max(m_ground(line[static_cast<size_t>(i)].x, line[static_cast<size_t>(i)].y), minHeight);

    // Smoothed: a moving average, wrapping round a loop, held at the ends of an open road.
    const auto index = [&](int i) {
        // A loop has n - 1 distinct points, as the last repeats the first. Wrapping by n - 1 keeps
        // that point from counting twice: with n = 101, index -1 is 99 and index 100 is 0.
        if (road.loop) return static_cast<size_t>(((i % (n - 1)) + (n - 1)) % (n - 1));
        return static_cast<size_t>(std::clamp(i, 0, n - 1));
    };
    for (int pass = 0; pass < kSmoothPasses; ++pass) {
        // Written to a second list so each average reads only heights of the previous pass. At the
        // start of an open road 7 of the 13 values are the end's own height.
        std::vector<float> next(h.size());
        for (int i = 0; i < n; ++i) {
            float sum = 0.0f;
            for (int k = -kSmoothRadius; k <= kSmoothRadius; ++k) sum += h[index(i + k)];
            next[static_cast<size_t>(i)] = sum / static_cast<float>(2 * kSmoothRadius + 1);
        }
        if (road.loop) next.back() = next.front();
        h = std::move(next);
    }
    // Gradient held: forwards then backwards, twice round a loop.
    for (int round = 0; round < (road.loop ? 2 : 1); ++round) {
        // Starts from the first height and holds each next one near its predecessor: 2 m of road
        // allows 0.22 m of change, so a step of 1 m is spread over at least five points.
        for (int i = 1; i < n; ++i) {
            const float ds = road.distance[static_cast<size_t>(i)] - road.distance[static_cast<size_t>(i - 1)];
            const float prev = h[static_cast<size_t>(i - 1)];
            h[static_cast<size_t>(i)] = std::clamp(h[static_cast<size_t>(i)], prev - kMaxGradient * ds, prev + kMaxGradient * ds);
        }
        for (int i = n - 2; i >= 0; --i) {
            const float ds = road.distance[static_cast<size_t>(i + 1)] - road.distance[static_cast<size_t>(i)];
            const float nextH = h[static_cast<size_t>(i + 1)];
            h[static_cast<size_t>(i)] = std::clamp(h[static_cast<size_t>(i)], nextH - kMaxGradient * ds, nextH + kMaxGradient * ds);
        }
        if (road.loop) h.back() = h.front();
    }
    // Raising neighbours to one common floor never widens the difference between them, so this
    // does not steepen the road.
    for (float& v : h) v = std::max(v, minHeight);
    pin(road, h);
    for (int i = 0; i < n; ++i) road.centre[static_cast<size_t>(i)].y = h[static_cast<size_t>(i)];
    m_roads.push_back(std::move(road));
    return m_roads.back();
}

// Each sample keeps one winning claim: its weight, its distance and the height it asks for. The
// final height moves from the raw ground to that target by the weight, so 1 gives the road or yard
// exactly and 0 leaves the land untouched.
void Landscape::finish() {
    const size_t count = static_cast<size_t>(m_samples) * static_cast<size_t>(m_samples);
    std::vector<float> weight(count, 0.0f), target(count, 0.0f), nearest(count, std::numeric_limits<float>::max());
    // (m) from each sample to the edge of the nearest paved surface, − on it; kPavedFar where none is near.
    std::vector<float> paved(count, kPavedFar);
    const auto sampleIndex = [&](int ix, int iz) { return static_cast<size_t>(iz) * static_cast<size_t>(m_samples) + static_cast<size_t>(ix); };
    const auto samplePos = [&](int ix, int iz) { return Vec2(-m_half + ix * m_cell, -m_half + iz * m_cell); };
    // The distance is to the rectangle for a yard, 0 anywhere inside, but to the centre line for a
    // road. Where both claim a full weight inside a yard, the yard therefore wins over a road 3 m
    // from its centre line; where two roads cross, the one with the closer centre line does.
    const auto offer = [&](size_t i, float w, float d, float h) {
        // A stronger claim wins; of equal ones the nearer; of equally near the earlier.
        if (w > weight[i] + 1e-6f || (std::fabs(w - weight[i]) <= 1e-6f && w > 0.0f && d < nearest[i])) {
            weight[i] = w;
            nearest[i] = d;
            target[i] = h;
        }
    };
    // Visits the samples round a world rectangle, widened to whole cells and cut to the field. A
    // box wholly outside gives an empty range, so fn is never called with an index off the grid.
    const auto visitBox = [&](Vec2 lo, Vec2 hi, auto&& fn) {
        const int x0 = std::max(0, static_cast<int>(std::floor((lo.x + m_half) / m_cell)));
        const int x1 = std::min(m_samples - 1, static_cast<int>(std::ceil((hi.x + m_half) / m_cell)));
        const int z0 = std::max(0, static_cast<int>(std::floor((lo.y + m_half) / m_cell)));
        const int z1 = std::min(m_samples - 1, static_cast<int>(std::ceil((hi.y + m_half) / m_cell)));
        for (int iz = z0; iz <= z1; ++iz)
            for (int ix = x0; ix <= x1; ++ix) fn(ix, iz);
    };

    for (const Yard& y : m_yards) {
        // The half diagonal covers the rectangle at any yaw, so the unturned box misses no corner
        // or shoulder.
        const float reach = std::hypot(y.halfSize.x, y.halfSize.y) + kFlatBeyondEdge + y.shoulder;
        visitBox(y.centre - Vec2(reach), y.centre + Vec2(reach), [&](int ix, int iz) {
            const float d = yardDistance(y, samplePos(ix, iz));
            const float w = 1.0f - smoothstep01(kFlatBeyondEdge, kFlatBeyondEdge + y.shoulder, d);
            if (w > 0.0f) offer(sampleIndex(ix, iz), w, d, y.height);
            if (y.paved) {
                float& p = paved[sampleIndex(ix, iz)];
                p = std::min(p, d > 0.0f ? d : -signedInside(y, samplePos(ix, iz)));
            }
        });
    }
    for (const Road& r : m_roads) {
        const float flat = r.width * 0.5f + kFlatBeyondEdge;
        const float reach = flat + r.shoulder;
        for (size_t k = 0; k + 1 < r.centre.size(); ++k) {
            const Vec2 a{r.centre[k].x, r.centre[k].z}, b{r.centre[k + 1].x, r.centre[k + 1].z};
            visitBox(glm::min(a, b) - Vec2(reach), glm::max(a, b) + Vec2(reach), [&](int ix, int iz) {
                float t = 0.0f;
                const float d = distanceToSegment(samplePos(ix, iz), a, b, &t);
                // For a 9 m road with an 8 m shoulder the weight is 1 up to 5.5 m from the centre
                // line, 0.5 at 9.5 m and 0 from 13.5 m.
                const float w = 1.0f - smoothstep01(flat, reach, d);
                if (w > 0.0f) offer(sampleIndex(ix, iz), w, d, r.centre[k].y + (r.centre[k + 1].y - r.centre[k].y) * t);
                // The minimum over all segments and yards survives, negative on the pavement.
                // Samples outside every visited box keep kPavedFar.
                float& p = paved[sampleIndex(ix, iz)];
                p = std::min(p, d - r.width * 0.5f);
            });
        }
    }
    for (int iz = 0; iz < m_samples; ++iz) {
        for (int ix = 0; ix < m_samples; ++ix) {
            const Vec2 p = samplePos(ix, iz);
            const size_t i = sampleIndex(ix, iz);
            const float base = m_ground(p.x, p.y);
            m_field->at(ix, iz) = base + (target[i] - base) * weight[i];
        }
    }
    m_shaping = std::move(weight);
    m_paved = std::move(paved);
    // From here height() reads the field instead of the raw ground function.
    m_finished = true;
}

// Gives 0 before finish(), as the weights do not exist yet; indices off the grid take the nearest
// edge sample.
float Landscape::shaping(int ix, int iz) const {
    if (m_shaping.empty()) return 0.0f;
    ix = std::clamp(ix, 0, m_samples - 1);
    iz = std::clamp(iz, 0, m_samples - 1);
    return m_shaping[static_cast<size_t>(iz) * static_cast<size_t>(m_samples) + static_cast<size_t>(ix)];
}

float Landscape::sampled(const std::vector<float>& values, float x, float z, float none) const {
    if (values.empty()) return none;
    // Bilinear between the four samples round the point (edges extend outwards).
    const float fx = std::clamp((x + m_half) / m_cell, 0.0f, static_cast<float>(m_samples - 1));
    const float fz = std::clamp((z + m_half) / m_cell, 0.0f, static_cast<float>(m_samples - 1));
    // The lower corner stops at the second last sample so that x0 + 1 exists. On the far edge the
    // fraction becomes 1 and picks the last sample exactly. This needs at least two samples a
    // side.
    const int x0 = std::min(static_cast<int>(fx), m_samples - 2), z0 = std::min(static_cast<int>(fz), m_samples - 2);
    const float tx = fx - static_cast<float>(x0), tz = fz - static_cast<float>(z0);
    const auto at = [&](int ix, int iz) {
        return values[static_cast<size_t>(iz) * static_cast<size_t>(m_samples) + static_cast<size_t>(ix)];
    };
    const float a = at(x0, z0) + (at(x0 + 1, z0) - at(x0, z0)) * tx;
    const float b = at(x0, z0 + 1) + (at(x0 + 1, z0 + 1) - at(x0, z0 + 1)) * tx;
    return a + (b - a) * tz;
}

float Landscape::pavedDistance(float x, float z) const { return sampled(m_paved, x, z, kPavedFar); }

float Landscape::shapingAt(float x, float z) const { return sampled(m_shaping, x, z, 0.0f); }

float Landscape::height(float x, float z) const {
    if (!m_finished) return m_ground(x, z);
    // The field counts from its corner and the world from its centre, hence the shift by m_half.
    return m_field->sampleHeight(x + m_half, z + m_half);
}

// Central differences over 2 m, so the factor 0.5 turns height differences into rise per metre: 2
// m across that span on one axis is 45 degrees.
float Landscape::slope(float x, float z) const {
    const float dx = height(x + 1.0f, z) - height(x - 1.0f, z);
    const float dz = height(x, z + 1.0f) - height(x, z - 1.0f);
    return glm::degrees(std::atan(std::hypot(dx, dz) * 0.5f));
}

// Measured from the shapes themselves, walking every road segment, so it also works before
// finish() but costs more than pavedDistance(). With no road or paved yard the result is the
// largest float.
float Landscape::distanceToPaved(Vec2 p) const {
    float best = std::numeric_limits<float>::max();
    for (const Yard& y : m_yards) {
        if (y.paved) best = std::min(best, yardDistance(y, p));
    }
    for (const Road& r : m_roads) {
        for (size_t k = 0; k + 1 < r.centre.size(); ++k) {
            const float d = distanceToSegment(p, {r.centre[k].x, r.centre[k].z}, {r.centre[k + 1].x, r.centre[k + 1].z}, nullptr);
            best = std::min(best, d - r.width * 0.5f);
        }
    }
    return std::max(best, 0.0f);
}

RoadPoint Landscape::along(const Road& road, float s) {
    RoadPoint out;
    if (road.centre.empty()) return out;
    if (road.centre.size() == 1) {
        out.position = road.centre.front();
        return out;
    }
    s = std::clamp(s, 0.0f, road.length());
    // Finds the first centre point beyond s and steps back one to the segment's start. For
    // distances 0, 2, 4 and s = 3 that is k = 1 with t = 0.5; for s = 4 the cap below keeps k at 1
    // and t becomes 1.
    const auto it = std::upper_bound(road.distance.begin(), road.distance.end(), s);
    size_t k = static_cast<size_t>(std::max<std::ptrdiff_t>(it - road.distance.begin(), 1)) - 1;
    k = std::min(k, road.centre.size() - 2);
    const float span = road.distance[k + 1] - road.distance[k];
    const float t = span > 0.0f ? (s - road.distance[k]) / span : 0.0f;
    out.position = road.centre[k] + (road.centre[k + 1] - road.centre[k]) * t;
    // The heading is that of the whole segment, so it changes in steps at the centre points.
    out.heading = headingOf({road.centre[k + 1].x - road.centre[k].x, road.centre[k + 1].z - road.centre[k].z});
    return out;
}

// Compares in plan only, ignoring height, and keeps the first of equally near segments. The point
// comes from along(), so position and heading agree with a lookup by distance.
RoadPoint Landscape::nearestOn(const Road& road, Vec2 p, float* outDistanceAlong) {
    float best = std::numeric_limits<float>::max(), bestS = 0.0f;
    for (size_t k = 0; k + 1 < road.centre.size(); ++k) {
        float t = 0.0f;
        const float d = distanceToSegment(p, {road.centre[k].x, road.centre[k].z}, {road.centre[k + 1].x, road.centre[k + 1].z}, &t);
        if (d < best) {
            best = d;
            bestS = road.distance[k] + (road.distance[k + 1] - road.distance[k]) * t;
        }
    }
    if (outDistanceAlong) *outDistanceAlong = bestS;
    return along(road, bestS);
}

}  // namespace content::worlds
