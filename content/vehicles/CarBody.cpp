/*
 * Generates the meshes of the cars, their brake calipers and their rotors from numbers alone.
 * carMeshes looks a car up by name and has buildCar make it on the first request. A single-seater
 * is built from its own table of stations; for the other styles a BodyShape turns the look into
 * heights and widths along the car, where s runs from 0 at the tail to 1 at the nose. The lower
 * body is lofted from those, and the cabin, stripes, spoiler and details ask the same shape where
 * the surface lies, so they follow it when the look changes.
 */
#include "content/vehicles/CarBody.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "content/vehicles/MeshKit.h"

namespace content {

namespace mk = meshkit;
using engine::Color;
using engine::Mesh;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr Color kPaint{1, 1, 1, 1};
constexpr Color kStripe{0.18f, 0.18f, 0.2f, 1};
constexpr Color kHeadLamp{1.0f, 0.96f, 0.82f, 1};
constexpr Color kTailLamp{0.85f, 0.05f, 0.04f, 1};
constexpr Color kUnder{0.05f, 0.05f, 0.05f, 1};
constexpr Color kMetal{0.6f, 0.6f, 0.62f, 1};
constexpr Color kDark{0.03f, 0.03f, 0.035f, 1};
constexpr Color kGlass{1, 1, 1, 1};

// Linear interpolation through (s, value) keys sorted by s.
float keyed(const std::vector<Vec2>& keys, float s) {
    // Before the first key its value holds, and after the last key that one's value does. The list
    // must have at least one key, and keys out of order would send s to the wrong pair.
    if (s <= keys.front().x) return keys.front().y;
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        const Vec2 a = keys[i], b = keys[i + 1];
        if (s <= b.x) {
            const float u = b.x > a.x ? (s - a.x) / (b.x - a.x) : 1.0f;
            // The curve is flat at both ends of a pair. A quarter of the way along, u = 0.25 gives
            // 0.0625 * 2.5, about 0.16 of the change; halfway gives exactly half.
            const float smooth = u * u * (3.0f - 2.0f * u);  // eased, so panels blend into each other
            return a.y + (b.y - a.y) * smooth;
        }
    }
    return keys.back().y;
}

// A square bar from a to b, thickness t (m).
void addBar(Mesh& mesh, Vec3 a, Vec3 b, float t, Color color) {
    const Vec3 d = b - a;
    const float len = glm::length(d);
    // Two ends that coincide give no direction, and the division by len below would fail, so such
    // a bar is left out.
    if (len < 1e-5f) return;
    const Vec3 z = d / len;
    // The cross product needs an axis well away from the bar's own. World up serves until the bar
    // is nearly upright, where the product would shrink towards zero, so x takes over from there.
    const Vec3 helper = std::fabs(z.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    const Vec3 x = glm::normalize(glm::cross(helper, z));
    const Vec3 y = glm::cross(z, x);
    // The columns are the bar's three axes and its midpoint. The box is built around the origin
    // with its length along z, and this matrix lays it between a and b.
    engine::Mat4 m(1.0f);
    m[0] = engine::Vec4(x, 0);
    m[1] = engine::Vec4(y, 0);
    m[2] = engine::Vec4(z, 0);
    m[3] = engine::Vec4((a + b) * 0.5f, 1);
    mk::addBox(mesh, Vec3(0.0f), Vec3(t * 0.5f, t * 0.5f, len * 0.5f), color, m);
}

// The shape of one car, station by station.
class BodyShape {
public:
    // The look is kept by reference and must outlive the shape. Both key lists are in order of s
    // as long as the rear window's base lies behind the windscreen's, and that one well behind the
    // hood's front key.
    BodyShape(const CarLook& look, float wheelRadius, float largestWheelRadius)
        : m_look(look), m_wheelRadius(wheelRadius), m_archRadius(wheelArchRadius(wheelRadius, largestWheelRadius)) {
        const float rw = look.rearWindowBase, ws = look.windshieldBase;
        // The bed stays at deck height until just behind the cab, then rises to the belt within
        // 0.015 of the length, which makes the cab's back wall almost upright.
        if (look.style == BodyStyle::Pickup) {
            m_top = {{0, look.tailHeight}, {0.03f, look.deckHeight}, {rw - 0.015f, look.deckHeight},
                     {rw, look.beltHeight}, {ws, look.beltHeight}, {ws + 0.05f, look.hoodHeight},
                     {0.93f, look.hoodHeight}, {1, look.noseHeight}};
        } else {
            // The std::max on rw keeps the third key after the one at 0.07, as keyed() needs, and
            // the one on the heights stops the belt dipping below a high deck. The hood falls in
            // stages: with a belt of 0.9, a hood of 0.8 and a nose of 0.6, the key after the
            // windscreen is 0.83 and the one at 0.9 is 0.73.
            m_top = {{0, look.tailHeight},
                     {0.07f, look.deckHeight},
                     {std::max(rw, 0.08f), std::max(look.deckHeight, look.beltHeight)},
                     {ws, look.beltHeight},
                     {ws + 0.05f, look.hoodHeight + (look.beltHeight - look.hoodHeight) * 0.3f},
                     {0.9f, look.hoodHeight - (look.hoodHeight - look.noseHeight) * 0.35f},
                     {1, look.noseHeight}};
        }
        // These are factors on the half width, not metres: full width from 0.12 to 0.82 of the
        // length, narrowing to the look's tapers at the two ends.
        m_plan = {{0, look.tailTaper}, {0.12f, 1}, {0.82f, 1}, {1, look.noseTaper}};
    }

    // The car is centred on z = 0 with its nose towards +z, so on a 4 m car s = 0.75 is z = 1. The
    // function s() below is the inverse, and the two must change together.
    float z(float s) const { return -m_look.length * 0.5f + s * m_look.length; }
    float s(float z) const { return (z + m_look.length * 0.5f) / m_look.length; }
    float top(float s) const { return keyed(m_top, s); }
    float bottom(float s) const {
        const float ride = m_look.rideHeight;
        // The underside sweeps up over the last 8% of the length at each end, by 0.1 m at the tail
        // and 0.12 m at the nose. The square makes it start gently: at s = 0.04 the factor is 0.5
        // and the rise 0.025 m.
        const float rear = std::clamp(1.0f - s / 0.08f, 0.0f, 1.0f);
        const float front = std::clamp((s - 0.92f) / 0.08f, 0.0f, 1.0f);
        return ride + 0.1f * rear * rear + 0.12f * front * front;
    }
    float archRadius() const { return m_archRadius; }
    // Height of the underside of the wings over the wheels (the bottom elsewhere).
    float arch(float s) const {
        float y = bottom(s);
        for (float axle : {-m_look.wheelBase * 0.5f, m_look.wheelBase * 0.5f}) {
            const float dz = z(s) - axle;
            const float r = archRadius();
            // The opening is a circle around the wheel's centre, which sits one wheel radius above
            // y = 0. A wheel of 0.33 m with an arch of 0.4 m puts the wing's underside at 0.73 m
            // right over the axle. Outside the circle the root would be of a negative number,
            // hence the test.
            if (std::fabs(dz) < r) y = std::max(y, m_wheelRadius + std::sqrt(r * r - dz * dz));
        }
        // However large the arch, 0.12 m of bodywork stays between it and the top line. On a low
        // car this flattens the top of the opening.
        return std::min(y, top(s) - 0.12f);
    }
    // (m) half width, with the flares swelling over the wheels.
    float halfWidth(float s) const {
        float w = m_look.width * 0.5f * keyed(m_plan, s);
        for (float axle : {-m_look.wheelBase * 0.5f, m_look.wheelBase * 0.5f}) {
            // The swelling reaches 1.4 arch radii to either side of the axle, so it fades out
            // beyond the opening. It adds the full flare at the axle, three quarters of it halfway
            // out and nothing at the edge.
            const float dz = (z(s) - axle) / (archRadius() * 1.4f);
            if (std::fabs(dz) < 1.0f) w += m_look.flare * (1.0f - dz * dz);
        }
        return w;
    }
    float innerHalfWidth(float s) const {
        // The floor ends inboard of the wheels. With a track of 1.5 m and a half width of 0.9 m
        // the choices are 0.58 and 0.63, so the track decides; on a narrow part of the body the
        // 0.7 takes over.
        return std::min(m_look.track * 0.5f - 0.17f, halfWidth(s) * 0.7f);
    }
    // Height of the upper surface at lateral x (crowned).
    float surface(float s, float x) const {
        // The crown falls away to nothing at 0.9 of the half width, the edge ring() uses as well.
        // At 0.55 of the way out, 1 - 0.3025 is about the 0.7 that ring() gives its second point,
        // so parts placed with this function rest on the lofted skin.
        const float wt = halfWidth(s) * 0.9f;
        const float u = std::clamp(std::fabs(x) / wt, 0.0f, 1.0f);
        return top(s) + m_look.crown * (1.0f - u * u);
    }

    // The ring of body points at station s (top, towards -x, under, up +x).
    std::vector<Vec3> ring(float s) const {
        const float zz = z(s), w = halfWidth(s), wt = w * 0.9f, yT = top(s), yB = bottom(s);
        // arch() limits itself by the top line, which can bring it below the floor where the body
        // is thin, so the floor is the lower bound here.
        const float yA = std::max(arch(s), yB);
        const float upper = yT - 0.3f * (yT - yA);
        // The side's lower edge stays at least 0.02 m under its upper one, so the points keep
        // their order and the side does not fold over where the body is shallow. With a top of 1.0
        // and an arch of 0.5, upper is 0.85 and lower 0.54.
        const float lower = std::min(yA + 0.04f, upper - 0.02f);
        const float wIn = innerHalfWidth(s);
        const float c = m_look.crown;
        const Vec2 half[] = {{0, yT + c},        {wt * 0.55f, yT + c * 0.7f}, {wt, yT}, {w, upper},
                             {w, lower},         {w * 0.96f, yA},            {wIn, yB}};
        std::vector<Vec3> out;
        for (const Vec2& p : half) out.push_back({-p.x, p.y, zz});
        // The way back up mirrors the half outline but stops at index 1, since the crown point
        // lies on the centre line and is already in. Seven points down and six up make 13 at each
        // station, and this equal count is what lets the loft join ring to ring.
        for (int i = static_cast<int>(std::size(half)) - 1; i >= 1; --i) out.push_back({half[i].x, half[i].y, zz});
        return out;
    }

    // Stations along the car: even steps, closer around the wheel arches and the cabin.
    std::vector<float> stations() const {
        std::vector<float> st = {0.0f, 0.02f, 0.05f, 0.97f, 0.99f, 1.0f};
        for (int i = 1; i < 10; ++i) st.push_back(0.1f * static_cast<float>(i));
        for (float axle : {-m_look.wheelBase * 0.5f, m_look.wheelBase * 0.5f}) {
            // The outer pair, at 1.05 arch radii, falls just outside the opening, so its edge is
            // caught between close stations. For an axle near an end of the car these values can
            // leave 0 to 1, which the clamp below corrects.
            for (float k : {-1.05f, -0.8f, -0.5f, 0.0f, 0.5f, 0.8f, 1.05f}) st.push_back(s(axle + k * archRadius()));
        }
        st.push_back(m_look.rearWindowBase);
        st.push_back(m_look.windshieldBase);
        std::sort(st.begin(), st.end());
        std::vector<float> out;
        for (float v : st) {
            v = std::clamp(v, 0.0f, 1.0f);
            // Stations closer than 0.012 of the length are merged into the earlier one, which
            // avoids sliver faces. A station asked for above, such as the windscreen's base, can
            // therefore be dropped in favour of a near neighbour.
            if (out.empty() || v - out.back() > 0.012f) out.push_back(v);
        }
        // The loft has to end at the nose even if 1.0 was merged away. When 0.97 and 0.99 are
        // kept, 1.0 is only 0.01 further on and is dropped, and the 0.99 is then moved to 1.0.
        if (out.back() < 1.0f) out.back() = 1.0f;
        return out;
    }

private:
    // A reference, not a copy: the look passed to the constructor has to live as long as this
    // shape.
    const CarLook& m_look;
    float m_wheelRadius;
    float m_archRadius;  // (m) round each wheel centre
    std::vector<Vec2> m_top;
    std::vector<Vec2> m_plan;
};

void buildLowerBody(Mesh& shell, const BodyShape& shape) {
    std::vector<std::vector<Vec3>> rings;
    // The stations come out sorted, so the rings run from tail to nose.
    for (float s : shape.stations()) rings.push_back(shape.ring(s));
    mk::addLoft(shell, rings, kPaint, true, true);
}

// The greenhouse: glass all round, a painted roof and pillars.
void buildCabin(Mesh& shell, Mesh& glass, const CarLook& look, const BodyShape& shape) {
    const float zr = shape.z(look.rearWindowBase), zrr = shape.z(look.roofRear);
    const float zrf = shape.z(look.roofFront), zw = shape.z(look.windshieldBase);
    // The cabin's foot sinks 0.01 m below the top line so that no gap shows, and its width of 0.86
    // of the half width keeps it inside the body's upper edge at 0.9.
    const float yBr = shape.top(look.rearWindowBase) - 0.01f, yBf = shape.top(look.windshieldBase) - 0.01f;
    const float wBr = shape.halfWidth(look.rearWindowBase) * 0.86f, wBf = shape.halfWidth(look.windshieldBase) * 0.86f;
    const float wR = look.width * 0.5f * look.roofWidth, yR = look.roofHeight;

    // In these names the first letter is the base or the roof, the second the left (-x) or right
    // side, and the last the rear or the front.
    const Vec3 BLr{-wBr, yBr, zr}, BRr{wBr, yBr, zr}, BLf{-wBf, yBf, zw}, BRf{wBf, yBf, zw};
    const Vec3 RLr{-wR, yR, zrr}, RRr{wR, yR, zrr}, RLf{-wR, yR, zrf}, RRf{wR, yR, zrf};

    // The corners of the four panes run counter-clockwise seen from outside, which is why their
    // starting points and directions differ. Keep that order when moving a corner.
    mk::addQuad(glass, BLf, BRf, RRf, RLf, kGlass);  // windscreen
    mk::addQuad(glass, BRr, BLr, RLr, RRr, kGlass);  // rear window
    mk::addQuad(glass, BLr, BLf, RLf, RLr, kGlass);  // left side
    mk::addQuad(glass, BRr, RRr, RRf, BRf, kGlass);  // right side

    // Roof in two halves meeting at a crowned centre line.
    const Vec3 Cr{0, yR + look.crown, zrr}, Cf{0, yR + look.crown, zrf};
    mk::addQuad(shell, RLr, RLf, Cf, Cr, kPaint);
    mk::addQuad(shell, Cr, Cf, RRf, RRr, kPaint);
    // The roof's edge, so it reads as a panel and not a sheet.
    mk::addQuad(shell, RLr, RRr, RRr - Vec3(0, 0.03f, 0), RLr - Vec3(0, 0.03f, 0), kPaint);
    mk::addQuad(shell, RRf, RLf, RLf - Vec3(0, 0.03f, 0), RRf - Vec3(0, 0.03f, 0), kPaint);

    const float t = 0.06f;
    addBar(shell, BLf, RLf, t, kPaint);  // A pillars
    addBar(shell, BRf, RRf, t, kPaint);
    addBar(shell, BLr, RLr, t * 1.4f, kPaint);  // C pillars
    addBar(shell, BRr, RRr, t * 1.4f, kPaint);
    addBar(shell, RLr, RLf, t * 0.8f, kPaint);  // roof rails
    addBar(shell, RRr, RRf, t * 0.8f, kPaint);
    if (look.style != BodyStyle::Super) {  // B pillars
        // The B pillar stands midway along the roof, and its foot takes the mean of the front and
        // rear widths and heights, so it follows a belt line that slopes or narrows.
        const float zb = (zrr + zrf) * 0.5f;
        const float wb = (wBr + wBf) * 0.5f;
        const float yb = (yBr + yBf) * 0.5f;
        addBar(shell, {-wb, yb, zb}, {-wR, yR, zb}, t, kPaint);
        addBar(shell, {wb, yb, zb}, {wR, yR, zb}, t, kPaint);
    }
    // Door mirrors at the foot of the A pillars.
    for (float side : {-1.0f, 1.0f}) {
        mk::addBox(shell, {side * (wBf + 0.1f), yBf + 0.06f, zw - 0.12f}, {0.08f, 0.05f, 0.04f}, kPaint);
    }
    if (look.style == BodyStyle::Suv) {  // roof bars
        for (float side : {-1.0f, 1.0f})
            addBar(shell, {side * wR * 0.8f, yR + 0.06f, zrr + 0.1f}, {side * wR * 0.8f, yR + 0.06f, zrf - 0.1f}, 0.04f,
                   kPaint);
    }
}

void buildStripes(Mesh& shell, const CarLook& look, const BodyShape& shape) {
    // Two bands either side of the centre line over the hood and the deck.
    auto band = [&](float s0, float s1, float x0, float x1) {
        // Eight short pieces let a band bend with the hood and deck, where one long quad would cut
        // through the curve or float above it.
        const int steps = 8;
        for (int i = 0; i < steps; ++i) {
            const float a = s0 + (s1 - s0) * static_cast<float>(i) / steps;
            const float b = s0 + (s1 - s0) * static_cast<float>(i + 1) / steps;
            // The 0.006 m lift keeps the stripe from lying in the same plane as the paint, where
            // the two would flicker.
            auto p = [&](float s, float x) { return Vec3(x, shape.surface(s, x) + 0.006f, shape.z(s)); };
            mk::addQuad(shell, p(a, x0), p(a, x1), p(b, x1), p(b, x0), kStripe);
        }
    };
    for (float side : {-1.0f, 1.0f}) {
        const float x0 = side < 0 ? -0.24f : 0.1f, x1 = side < 0 ? -0.1f : 0.24f;
        band(look.windshieldBase + 0.03f, 0.99f, x0, x1);
        band(0.01f, look.rearWindowBase - 0.01f, x0, x1);
        // Over the roof.
        const float zrr = shape.z(look.roofRear), zrf = shape.z(look.roofFront), y = look.roofHeight + look.crown * 0.8f + 0.006f;
        mk::addQuad(shell, {x0, y, zrr}, {x1, y, zrr}, {x1, y, zrf}, {x0, y, zrf}, kStripe);
    }
}

void buildSpoiler(Mesh& shell, Mesh& details, const CarLook& look, const BodyShape& shape) {
    const float deck = shape.top(0.04f);
    const float w = look.width * 0.5f * 0.85f;
    const float z = shape.z(0.035f);
    switch (look.spoiler) {
        case Spoiler::None: break;
        case Spoiler::Lip:
            mk::addBox(shell, {0, deck + 0.04f, z}, {w * 0.9f, 0.025f, 0.07f}, kPaint);
            break;
        case Spoiler::Wing:
        case Spoiler::BigWing: {
            const bool big = look.spoiler == Spoiler::BigWing;
            const float lift = big ? 0.38f : 0.22f;
            const float chord = big ? 0.18f : 0.13f;
            // The big wing goes into the details mesh in the trim colour, posts and blade alike,
            // while the smaller one joins the shell and takes the paint. The end plates below
            // belong to the big wing alone.
            Mesh& wingMesh = big ? details : shell;
            const Color c = big ? look.trim : kPaint;
            for (float side : {-1.0f, 1.0f})
                mk::addBox(wingMesh, {side * w * 0.55f, deck + lift * 0.5f, z}, {0.025f, lift * 0.5f, 0.05f}, c);
            // The blade, its leading edge tipped down a little.
            const engine::Mat4 pose = glm::translate(engine::Mat4(1.0f), Vec3(0, deck + lift, z - 0.02f)) *
                                      glm::rotate(engine::Mat4(1.0f), glm::radians(-8.0f), Vec3(1, 0, 0));
            mk::addBox(wingMesh, Vec3(0.0f), {w, 0.02f, chord}, c, pose);
            if (big) {
                for (float side : {-1.0f, 1.0f})
                    mk::addBox(details, {side * w, deck + lift - 0.04f, z - 0.02f}, {0.012f, 0.09f, chord + 0.02f}, c);
            }
            break;
        }
    }
}

void buildDetails(Mesh& details, Mesh& head, Mesh& brake, const CarLook& look, const BodyShape& shape) {
    const float zf = shape.z(1.0f), zt = shape.z(0.0f);
    const float nose = look.noseHeight, tail = look.tailHeight;
    // The widths are taken just inside the two ends; the lamps, grille, bumpers and exhausts are
    // placed from them and so follow the nose and tail tapers.
    const float wn = shape.halfWidth(0.99f), wt = shape.halfWidth(0.01f);
    const bool tall = look.style == BodyStyle::Suv || look.style == BodyStyle::Pickup;

    // Lamps: a pair at each end, wide and thin on low cars, tall boxes on trucks.
    const Vec3 lamp = tall ? Vec3(0.16f, 0.09f, 0.03f) : Vec3(0.17f, 0.045f, 0.03f);
    for (float side : {-1.0f, 1.0f}) {
        // The sizes are half sizes, so subtracting lamp.x leaves the outer edge 0.05 m in from the
        // body's side, and subtracting lamp.y leaves the top edge 0.03 m under the nose height.
        // The small shift in z makes the lamp stand proud of the body.
        mk::addBox(head, {side * (wn - lamp.x - 0.05f), nose - lamp.y - 0.03f, zf + 0.005f}, lamp, kHeadLamp);
        mk::addBox(brake, {side * (wt - lamp.x - 0.05f), tail - lamp.y - 0.04f, zt - 0.005f}, lamp, kTailLamp);
    }
    // Grille between the head lamps, low air intake under it.
    const float grilleH = tall ? 0.2f : 0.07f;
    // grilleH is a half height as well: the top edge is always 0.06 m below the nose, and a tall
    // car's grille is 0.4 m high.
    mk::addBox(details, {0, nose - grilleH - 0.06f, zf + 0.004f}, {wn * (tall ? 0.55f : 0.4f), grilleH, 0.02f},
               look.trim);
    mk::addBox(details, {0, look.rideHeight + 0.13f, zf - 0.01f}, {wn * 0.7f, 0.05f, 0.03f}, kDark);
    // Bumper lips and sills.
    mk::addBox(details, {0, look.rideHeight + 0.05f, zf - 0.04f}, {wn * 0.95f, 0.04f, 0.06f}, look.trim);
    mk::addBox(details, {0, look.rideHeight + 0.1f, zt + 0.04f}, {wt * 0.95f, 0.05f, 0.06f}, look.trim);
    for (float side : {-1.0f, 1.0f}) {
        // The sill's half length stops where the arches begin. With a wheelbase of 2.6 m and an
        // arch of 0.4 m it is 0.9 m, the same as the axle's 1.3 m less the arch.
        const float w = shape.halfWidth(0.5f);
        mk::addBox(details, {side * (w - 0.02f), shape.bottom(0.5f) + 0.03f, 0},
                   {0.04f, 0.04f, look.wheelBase * 0.5f - shape.archRadius()}, look.trim);
    }
    // Exhausts: one each side, or the centre cluster of four on the Zonda.
    const bool cluster = std::string_view(look.name) == "Zonda";
    const float ex = look.rideHeight + 0.14f;
    if (cluster) {
        for (float dx : {-0.06f, 0.06f})
            for (float dy : {-0.05f, 0.05f})
                mk::addBox(details, {dx, ex + 0.1f + dy, zt - 0.03f}, {0.035f, 0.035f, 0.06f}, kMetal);
    } else {
        for (float side : {-1.0f, 1.0f})
            mk::addBox(details, {side * wt * 0.6f, ex, zt - 0.02f}, {0.04f, 0.04f, 0.08f}, kMetal);
    }
    // The dark underside, seen from a low camera and through the wheel arches.
    const float under = look.rideHeight + 0.01f;
    const float wi = shape.innerHalfWidth(0.5f);
    // The floor is laid twice with the corners in opposite order, so one copy faces down and the
    // other up.
    mk::addQuad(details, {-wi, under, zt + 0.1f}, {wi, under, zt + 0.1f}, {wi, under, zf - 0.1f},
                {-wi, under, zf - 0.1f}, kUnder);
    mk::addQuad(details, {-wi, under, zf - 0.1f}, {wi, under, zf - 0.1f}, {wi, under, zt + 0.1f},
                {-wi, under, zt + 0.1f}, kUnder);
    if (look.hoodScoop) {
        const float s = (look.windshieldBase + 1.0f) * 0.5f;
        mk::addBox(details, {0, shape.surface(s, 0) + 0.05f, shape.z(s) + 0.16f}, {0.2f, 0.03f, 0.01f}, kDark);
    }
    if (look.style == BodyStyle::Pickup) {
        // The bed: a dark liner inside the rails and a tailgate seam.
        const float y = look.deckHeight + 0.012f;
        const float z0 = shape.z(0.025f), z1 = shape.z(look.rearWindowBase - 0.02f);
        const float w = shape.halfWidth(0.2f) * 0.82f;
        mk::addQuad(details, {-w, y, z0}, {-w, y, z1}, {w, y, z1}, {w, y, z0}, kDark);
        mk::addBox(details, {0, look.deckHeight - 0.2f, zt - 0.004f}, {wt * 0.8f, 0.01f, 0.01f}, kDark);
    }
}

void buildHoodScoop(Mesh& shell, const CarLook& look, const BodyShape& shape) {
    // Halfway between the windscreen's base and the nose: a base of 0.64 gives 0.82. buildDetails
    // works out the same station for its dark box, so change both together.
    const float s = (look.windshieldBase + 1.0f) * 0.5f;
    mk::addBox(shell, {0, shape.surface(s, 0) + 0.03f, shape.z(s)}, {0.24f, 0.05f, 0.18f}, kPaint);
}

// The single-seater: a nose cone, a narrow tub with side pods and an air
// box, open wheels, a low front wing and a high rear wing.
void buildFormula(CarMeshes& out, const CarLook& look) {
    // From the look this style takes the length, wheelbase, track and trim; the heights, the
    // body's widths and the wings' spans are fixed in metres. A longer car is stretched along z
    // without growing wider or taller.
    Mesh& shell = *out.shell;
    Mesh& details = *out.details;
    Mesh& glass = *out.glass;
    const float L = look.length, hl = L * 0.5f;
    auto z = [&](float s) { return -hl + s * L; };
    struct Station {
        float s, bottom, top, halfWidth;
    };
    const Station st[] = {
        {0.0f, 0.25f, 0.62f, 0.12f}, {0.08f, 0.15f, 0.72f, 0.2f},  {0.2f, 0.08f, 0.8f, 0.3f},
        {0.3f, 0.06f, 0.95f, 0.45f}, {0.4f, 0.06f, 0.8f, 0.45f},   {0.5f, 0.06f, 0.62f, 0.4f},
        {0.6f, 0.08f, 0.55f, 0.2f},  {0.75f, 0.12f, 0.45f, 0.16f}, {0.9f, 0.14f, 0.33f, 0.1f},
        {1.0f, 0.16f, 0.22f, 0.04f},
    };
    std::vector<std::vector<Vec3>> rings;
    for (const Station& s : st) {
        const float w = s.halfWidth, mid = (s.top + s.bottom) * 0.5f;
        // Five points for half the outline, from the top centre to the floor. At the station s =
        // 0.3 the middle height is 0.505, so the widest point's upper end lies at 0.505 + 0.445 *
        // 0.5, about 0.73.
        const Vec2 half[] = {{0, s.top},     {w * 0.6f, s.top - 0.02f}, {w, mid + (s.top - mid) * 0.5f},
                             {w, s.bottom + 0.04f}, {w * 0.7f, s.bottom}};
        std::vector<Vec3> ring;
        for (const Vec2& p : half) ring.push_back({-p.x, p.y, z(s.s)});
        // As in BodyShape::ring, the centre point is not repeated, so the rings have nine points
        // each and can be joined.
        for (int i = static_cast<int>(std::size(half)) - 1; i >= 1; --i) ring.push_back({half[i].x, half[i].y, z(s.s)});
        rings.push_back(std::move(ring));
    }
    mk::addLoft(shell, rings, kPaint, true, true);
    // Cockpit opening, driver's helmet, halo and a small screen.
    const float zc = z(0.52f);
    mk::addBox(details, {0, 0.63f, zc}, {0.2f, 0.02f, 0.32f}, kDark);
    const Vec2 helmet[] = {{-0.13f, 0.0f}, {-0.13f, 0.09f}, {0.0f, 0.13f}, {0.13f, 0.09f}, {0.13f, 0.0f}};
    Mesh head;
    mk::addLathe(head, helmet, 12, Color{0.95f, 0.8f, 0.1f, 1});
    // The helmet is made in a mesh of its own so that it can be turned as a whole. The right-hand
    // matrix acts first: a quarter turn about z stands the lathe's axis upright, and then the
    // helmet is moved into the cockpit.
    details.append(head, glm::translate(engine::Mat4(1.0f), Vec3(0, 0.72f, zc - 0.1f)) *
                             glm::rotate(engine::Mat4(1.0f), glm::radians(90.0f), Vec3(0, 0, 1)));
    // The two side bars and the centre strut share the point at height 0.86, so moving it means
    // editing all three lines.
    addBar(details, {-0.2f, 0.66f, zc - 0.25f}, {0, 0.86f, zc + 0.18f}, 0.04f, look.trim);
    addBar(details, {0.2f, 0.66f, zc - 0.25f}, {0, 0.86f, zc + 0.18f}, 0.04f, look.trim);
    addBar(details, {0, 0.86f, zc + 0.18f}, {0, 0.6f, zc + 0.32f}, 0.05f, look.trim);
    mk::addQuad(glass, {-0.16f, 0.64f, zc + 0.34f}, {0.16f, 0.64f, zc + 0.34f}, {0.12f, 0.74f, zc + 0.28f},
                {-0.12f, 0.74f, zc + 0.28f}, kGlass);
    // Front wing with end plates, rear wing on a pylon with end plates.
    const float zfw = z(0.97f);
    mk::addBox(details, {0, 0.1f, zfw}, {0.9f, 0.015f, 0.16f}, look.trim);
    mk::addBox(details, {0, 0.16f, zfw - 0.06f}, {0.85f, 0.012f, 0.08f}, kPaint);
    for (float side : {-1.0f, 1.0f}) mk::addBox(details, {side * 0.9f, 0.14f, zfw}, {0.01f, 0.07f, 0.18f}, look.trim);
    const float zrw = z(0.02f);
    mk::addBox(shell, {0, 0.92f, zrw}, {0.5f, 0.02f, 0.16f}, kPaint);
    mk::addBox(shell, {0, 0.82f, zrw + 0.03f}, {0.5f, 0.015f, 0.1f}, kPaint);
    for (float side : {-1.0f, 1.0f}) mk::addBox(details, {side * 0.5f, 0.82f, zrw}, {0.012f, 0.16f, 0.2f}, look.trim);
    mk::addBox(details, {0, 0.72f, zrw + 0.05f}, {0.03f, 0.1f, 0.06f}, look.trim);
    // Side pods' intakes and the rain light.
    for (float side : {-1.0f, 1.0f}) mk::addBox(details, {side * 0.42f, 0.42f, z(0.55f)}, {0.04f, 0.12f, 0.02f}, kDark);
    mk::addBox(*out.brakeLights, {0, 0.3f, z(0.0f) - 0.01f}, {0.06f, 0.03f, 0.01f}, kTailLamp);
    mk::addBox(*out.headLights, {0, 0.2f, z(1.0f) - 0.05f}, {0.02f, 0.01f, 0.01f}, kHeadLamp);
    // Suspension arms out to the wheels.
    for (float axle : {-look.wheelBase * 0.5f, look.wheelBase * 0.5f}) {
        for (float side : {-1.0f, 1.0f}) {
            // The upper and lower arms end 0.12 m inside half the track, at 0.68 m for a track of
            // 1.6 m, so they follow the wheels when the track changes.
            addBar(details, {side * 0.2f, 0.3f, axle}, {side * (look.track * 0.5f - 0.12f), 0.36f, axle}, 0.03f,
                   look.trim);
            addBar(details, {side * 0.2f, 0.18f, axle - 0.1f}, {side * (look.track * 0.5f - 0.12f), 0.24f, axle}, 0.03f,
                   look.trim);
        }
    }
}

CarMeshes buildCar(const CarLook& look, float wheelRadius, float largestWheelRadius) {
    CarMeshes out;
    const std::string name = look.name;
    auto make = [&](const char* part) {
        auto m = std::make_shared<Mesh>();
        m->name = name + part;
        return m;
    };
    // All five meshes exist before the style is looked at, since the builders dereference them
    // without asking.
    out.shell = make("Shell");
    out.glass = make("Glass");
    out.details = make("Details");
    out.headLights = make("HeadLights");
    out.brakeLights = make("BrakeLights");
    if (look.style == BodyStyle::Formula) {
        // The single-seater returns early, so the stripes, hood scoop and spoiler settings of its
        // look have no effect.
        buildFormula(out, look);
        return out;
    }
    // This takes a reference to the look, which is fine here because the shape is gone before
    // buildCar returns.
    const BodyShape shape(look, wheelRadius, largestWheelRadius);
    buildLowerBody(*out.shell, shape);
    buildCabin(*out.shell, *out.glass, look, shape);
    if (look.stripes) buildStripes(*out.shell, look, shape);
    if (look.hoodScoop) buildHoodScoop(*out.shell, look, shape);
    buildSpoiler(*out.shell, *out.details, look, shape);
    buildDetails(*out.details, *out.headLights, *out.brakeLights, look, shape);
    return out;
}

}  // namespace

float wheelArchRadius(float wheelRadius, float largestWheelRadius) {
    // The arch has to clear the fitted wheel and also the largest one named, each with its own
    // margin, and the greater of the two wins. A larger wheel can then be fitted without a new
    // body.
    return std::max(wheelRadius + kWheelArchClearance, largestWheelRadius + kLargestWheelClearance);
}

const CarMeshes& carMeshes(const CarLook& look, float wheelRadius, float largestWheelRadius) {
    // The name alone is the key, so two different looks need different names, and the radii given
    // on the first call settle the arches for that name. The returned reference stays good while
    // other cars are added, because std::map does not move its entries.
    static std::map<std::string, CarMeshes, std::less<>> cache;
    auto it = cache.find(look.name);
    if (it == cache.end()) it = cache.emplace(look.name, buildCar(look, wheelRadius, largestWheelRadius)).first;
    return it->second;
}

const engine::MeshRef& caliperMesh() {
    // Built on the first call and shared by all callers from then on.
    static const engine::MeshRef mesh = [] {
        auto m = std::make_shared<Mesh>();
        m->name = "Caliper";
        // A block hugging the rotor's edge, towards the rear (-z) and up.
        const float r0 = 0.12f, r1 = 0.18f, a0 = -1.2f, a1 = -0.3f;
        // Pairs of position along the axle and radius, in metres: a rectangle that the loop below
        // sweeps around the axle from a0 to a1, in five steps of 0.18 radians.
        const Vec2 profile[] = {{-0.03f, r0}, {-0.03f, r1}, {0.035f, r1}, {0.035f, r0}};
        const int steps = 5;
        for (int i = 0; i < steps; ++i) {
            const float u = a0 + (a1 - a0) * static_cast<float>(i) / steps;
            const float v = a0 + (a1 - a0) * static_cast<float>(i + 1) / steps;
            for (size_t k = 0; k < std::size(profile); ++k) {
                // The remainder joins the last point back to the first, so each step gets all four
                // sides of the block.
                const Vec2 p = profile[k], q = profile[(k + 1) % std::size(profile)];
                mk::addQuad(*m, mk::onAxle(p.x, p.y, u), mk::onAxle(q.x, q.y, u), mk::onAxle(q.x, q.y, v),
                            mk::onAxle(p.x, p.y, v), kPaint);
            }
        }
        // The sweep leaves both ends open. These two caps close them, with their corners in
        // opposite order because they face opposite ways.
        mk::addQuad(*m, mk::onAxle(-0.03f, r0, a0), mk::onAxle(0.035f, r0, a0), mk::onAxle(0.035f, r1, a0),
                    mk::onAxle(-0.03f, r1, a0), kPaint);
        mk::addQuad(*m, mk::onAxle(-0.03f, r0, a1), mk::onAxle(-0.03f, r1, a1), mk::onAxle(0.035f, r1, a1),
                    mk::onAxle(0.035f, r0, a1), kPaint);
        return m;
    }();
    return mesh;
}

const engine::MeshRef& brakeRotorMesh() {
    static const engine::MeshRef mesh = [] {
        auto m = std::make_shared<Mesh>();
        m->name = "BrakeRotor";
        // The disc has its rim at 0.17 m and is 0.024 m thick. The caliper's outline, from 0.12 to
        // 0.18 m in radius and from -0.03 to 0.035 m across, surrounds that rim, so the two
        // profiles must be changed together.
        const Vec2 profile[] = {{-0.012f, 0.04f}, {-0.012f, 0.17f}, {0.012f, 0.17f}, {0.012f, 0.04f}};
        mk::addLathe(*m, profile, 20, Color{0.45f, 0.45f, 0.47f, 1}, true);
        return m;
    }();
    return mesh;
}

}  // namespace content
