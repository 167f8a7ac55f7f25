/*
 * Draws a round map that turns with the view, by resampling the world's picture on the CPU into a
 * small square texture, and lays icons over it. Start prepares the texture and its round mask.
 * After that lateUpdate runs the rest each frame: it finds the world under the car, rebuilds the
 * markers when that world changes, redraws the window only when the view has turned or the car has
 * moved far enough, and places the icons every time. The window and the icons share one heading,
 * so they stay aligned.
 */
#include "game/hud/MinimapScript.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "game/core/GameManager.h"
#include "game/core/JobPositionScript.h"
#include "game/core/Registry.h"
#include "game/scenes/AdditiveSceneLoader.h"
#include "game/settings/MinimapSetting.h"
#include "game/world/WorldMap.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"

namespace game {

namespace {

// At the rim of a 200-pixel window, 0.4 degrees shifts the picture by about 0.7 pixel (100 ×
// 0.007), so smaller turns would hardly show.
constexpr float kTurnStep = 0.4f;   // (degrees) a turn that redraws the window
constexpr float kMoveStep = 0.35f;  // (window pixels) a move that redraws it
constexpr float kInactiveAlpha = 0.4f;

// Four zeros are no valid rotation; callers take them to mean that the rotation is not known yet
// and fall back to another one.
bool isQuaternion(const engine::Quat& q) { return q.x != 0.0f || q.y != 0.0f || q.z != 0.0f || q.w != 0.0f; }

// Depth first, with the starting object itself included.
void collectTagged(engine::SceneObject& o, const char* tag, std::vector<engine::SceneObject*>& out) {
    if (o.tag() == tag) out.push_back(&o);
    for (engine::SceneObject* c : o.children()) collectTagged(*c, tag, out);
}

// One channel pair (red and blue, or green and alpha) of four texels mixed
// by the fractions (0…256) along u and v, in 8.8 fixed point per channel.
inline std::uint32_t mixPairs(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t fu,
                              std::uint32_t fv) {
    // The mask leaves 8 free bits above each channel. The weights add up to 256, so a channel
    // reaches at most 255 × 256 = 65280 and does not spill into its neighbour; two channels are
    // mixed with one multiplication.
    constexpr std::uint32_t kMask = 0x00FF00FFu;
    const std::uint32_t top = ((a & kMask) * (256 - fu) + (b & kMask) * fu) >> 8 & kMask;
    const std::uint32_t bottom = ((c & kMask) * (256 - fu) + (d & kMask) * fu) >> 8 & kMask;
    return (top * (256 - fv) + bottom * fv) >> 8 & kMask;
}

}  // namespace

// Degrees clockwise from +z, between -180 and 180: a forward vector of (0, 0, 1) gives 0 and (1,
// 0, 0) gives 90. A rotation that points straight up or down has no heading and gives 0.
float MinimapScript::headingOf(const engine::Quat& rotation) {
    const engine::Vec3 f = rotation * engine::Vec3(0.0f, 0.0f, 1.0f);
    if (std::abs(f.x) < 1e-6f && std::abs(f.z) < 1e-6f) return 0.0f;
    return glm::degrees(std::atan2(f.x, f.z));
}

// Splits the offset from the car into parts along the view's right and forward; height is ignored.
// Ahead is negative y: with heading 0 and 2 units per metre, a point 10 m towards +z lands at (0,
// -20).
engine::Vec2 MinimapScript::toMap(const engine::Vec3& point, const engine::Vec3& car, float heading,
                                  float unitsPerMetre) {
    const float h = glm::radians(heading);
    const engine::Vec2 forward{std::sin(h), std::cos(h)}, right{std::cos(h), -std::sin(h)};
    const engine::Vec2 d{point.x - car.x, point.z - car.z};
    return {glm::dot(d, right) * unitsPerMetre, -glm::dot(d, forward) * unitsPerMetre};
}

// Counts hidden markers too, since placeIcons switches icons off without removing them.
size_t MinimapScript::markerCount(Kind kind) const {
    return static_cast<size_t>(
        std::count_if(m_markers.begin(), m_markers.end(), [kind](const Marker& m) { return m.kind == kind; }));
}

void MinimapScript::start() {
    m_window = std::make_shared<engine::Texture>("MinimapWindow", resolution, resolution);
    std::fill(m_window->rgba.begin(), m_window->rgba.end(), std::uint8_t{0});
    buildMask();
    if (engine::UiRawImage* image = map.get()) image->texture = m_window;
    // The content stays hidden until lateUpdate finds a world with a usable picture.
    if (engine::SceneObject* c = content.get()) c->setActive(false);
}

void MinimapScript::buildMask() {
    const int n = resolution;
    m_mask.assign(static_cast<size_t>(n) * static_cast<size_t>(n), 0);
    const float r = 0.5f * static_cast<float>(n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // Distance from the pixel's centre to the middle of the window. With n = 200, pixel
            // (0, 100) lies 99.5 from the middle, so its alpha is about 0.5, stored as 127.
            const float d = std::hypot(static_cast<float>(i) + 0.5f - r, static_cast<float>(j) + 0.5f - r);
            // A pixel's worth of soft edge, so that the rim is round and not stepped.
            const float a = std::clamp(r - d, 0.0f, 1.0f);
            m_mask[static_cast<size_t>(j) * static_cast<size_t>(n) + static_cast<size_t>(i)] =
                static_cast<std::uint8_t>(std::lround(a * 255.0f));
        }
    // Each row's pixels inside the disc, soft edge included.
    m_spans.assign(static_cast<size_t>(n), {0, 0});
    for (int j = 0; j < n; ++j) {
        const std::uint8_t* row = m_mask.data() + static_cast<size_t>(j) * static_cast<size_t>(n);
        // A row with no pixel in the disc ends as {n, n}, an empty span that compose steps over.
        int first = 0, last = n;
        while (first < n && row[first] == 0) ++first;
        while (last > first && row[last - 1] == 0) --last;
        m_spans[static_cast<size_t>(j)] = {first, last};
    }
}

void MinimapScript::lateUpdate() {
    engine::SceneObject* shown = content.get();
    const engine::Vec3 car = Registry::vehicleCurrentPosition;
    WorldMap* world = MinimapSetting::enabled() ? WorldMap::at(car) : nullptr;
    const engine::TextureRef* picture = world ? &world->picture() : nullptr;
    // With the map switched off, no world under the car or a picture under 2 by 2 pixels, the
    // content is hidden and the markers are left as they are.
    if (!picture || !*picture || (*picture)->width < 2 || (*picture)->height < 2) {
        if (shown && shown->activeSelf()) shown->setActive(false);
        return;
    }
    if (shown && !shown->activeSelf()) shown->setActive(true);
    if (world != m_world.get()) takeMap(world);

    // Up on the map is where the camera looks; before the camera is known, where the car points.
    const engine::Quat view = isQuaternion(Registry::cameraRotation) ? Registry::cameraRotation
                              : isQuaternion(Registry::vehicleCurrentRotation) ? Registry::vehicleCurrentRotation
                                                                                : engine::identityQuat();
    const float heading = headingOf(view);
    const float metresPerPixel = 2.0f * viewRadius / static_cast<float>(std::max(resolution, 1));
    float turn = std::abs(heading - m_composedHeading);
    // Headings jump at ±180, so the shorter way round counts: from 179 to -179 is 358 by
    // subtraction but a turn of 2 degrees.
    turn = std::min(turn, 360.0f - turn);
    // Turn and move are measured from the last drawn state, not the last frame, so slow changes
    // add up: at 0.15 degrees a frame the third frame redraws.
    const float moved = std::hypot(car.x - m_composedAt.x, car.z - m_composedAt.z) / metresPerPixel;
    if (!m_composed || turn > kTurnStep || moved > kMoveStep) compose(**picture, *world, car, heading);
    placeIcons(car, heading);
}

void MinimapScript::takeMap(WorldMap* world) {
    // The icons are objects of their own under markerLayer, so they have to be destroyed before
    // the list that refers to them is cleared.
    for (Marker& m : m_markers)
        if (engine::RectTransform* icon = m.icon.get()) engine::Engine::current().destroy(&icon->object());
    m_markers.clear();
    m_world = world;
    // Forces a redraw even if the car has hardly moved, because the window still holds the
    // previous world's picture.
    m_composed = false;
    if (!world) return;
    engine::SceneObject& root = world->object();
    std::vector<AdditiveSceneLoader*> gates;
    root.getComponentsInChildren<AdditiveSceneLoader>(gates, true);
    for (AdditiveSceneLoader* g : gates) addMarker(Kind::Gate, g->object());
    std::vector<engine::SceneObject*> repairs;
    collectTagged(root, "RepairPoint", repairs);
    for (engine::SceneObject* r : repairs) addMarker(Kind::RepairPoint, *r);
    std::vector<JobPositionScript*> depots;
    root.getComponentsInChildren<JobPositionScript>(depots, true);
    for (JobPositionScript* d : depots) addMarker(Kind::Depot, d->object());
}

void MinimapScript::addMarker(Kind kind, engine::SceneObject& target) {
    // Without a layer no markers are made, and the map works with the remaining icons alone.
    engine::SceneObject* layer = markerLayer.get();
    if (!layer) return;
    engine::SceneObject& o = layer->createChild("Marker_" + target.name());
    auto& rect = o.addComponent<engine::RectTransform>();
    rect.place({0.5f, 0.5f}, {0.0f, 0.0f}, {markerSize, markerSize});
    auto& image = o.addComponent<engine::UiImage>();
    image.raycastTarget = false;
    image.sprite = kind == Kind::Depot ? depotSprite : kind == Kind::RepairPoint ? repairSprite : gateSprite;
    m_markers.push_back({kind, &target, &rect, &image});
}

void MinimapScript::compose(const engine::Texture& picture, const WorldMap& world, const engine::Vec3& car,
                            float heading) {
    const int n = resolution;
    // The loops below index the window and mask by n without further checks, so both must have
    // been built for the current resolution.
    if (!m_window || m_window->width != n || m_mask.size() != static_cast<size_t>(n) * static_cast<size_t>(n)) return;
    const int w = picture.width, hgt = picture.height;
    const float metresPerPixel = 2.0f * viewRadius / static_cast<float>(n);
    const float pictureX = 2.0f * world.half / static_cast<float>(w);  // (m) per picture pixel across
    const float pictureZ = 2.0f * world.half / static_cast<float>(hgt);
    const float h = glm::radians(heading);
    // The same axes as in toMap; if one changes, the other must follow, or the icons slide off the
    // places they mark.
    const engine::Vec2 forward{std::sin(h), std::cos(h)}, right{std::cos(h), -std::sin(h)};
    // Picture coordinates (pixels, texel centres at whole numbers) are affine in the window's.
    const float west = world.centre.x - world.half, south = world.centre.y - world.half;
    // Takes metres to the right of and ahead of the car to picture pixels, by way of world x and
    // z. Picture row 0 is the south edge. The 0.5 puts a texel's centre on a whole number: half a
    // pixel east of the west edge gives 0.
    const auto toPicture = [&](float dx, float dy) {
        const float x = car.x + right.x * dx + forward.x * dy, z = car.z + right.y * dx + forward.y * dy;
        return engine::Vec2((x - west) / pictureX - 0.5f, (z - south) / pictureZ - 0.5f);
    };
    const float half = 0.5f * static_cast<float>(n);
    // The centre of window pixel (0, 0), which lies behind the car and to its left. Being affine,
    // the mapping needs only this point and one step per axis. With 1 m per window pixel, 2 m per
    // picture pixel and heading 0, stepI is (0.5, 0).
    const engine::Vec2 origin = toPicture((0.5f - half) * metresPerPixel, (0.5f - half) * metresPerPixel);
    const engine::Vec2 stepI = toPicture((1.5f - half) * metresPerPixel, (0.5f - half) * metresPerPixel) - origin;
    const engine::Vec2 stepJ = toPicture((0.5f - half) * metresPerPixel, (1.5f - half) * metresPerPixel) - origin;
    constexpr float kFixed = 65536.0f;  // 16 bits of fraction: no drift across a row
    const auto fixed = [](float v) { return static_cast<std::int32_t>(std::lround(v * kFixed)); };
    // Rounding a step is off by at most half of 1/65536, so 200 steps add up to about 0.0015
    // pixel. In 32 bits the whole part must stay within about ±32767 picture pixels.
    const std::int32_t stepIu = fixed(stepI.x), stepIv = fixed(stepI.y);
    const std::int32_t stepJu = fixed(stepJ.x), stepJv = fixed(stepJ.y);
    const std::int32_t maxU = (w - 1) << 16, maxV = (hgt - 1) << 16;
    const std::uint8_t* texels = picture.rgba.data();
    const auto texel = [texels, w](std::int32_t x, std::int32_t y) {
        std::uint32_t t;  // the four bytes of a texel, red lowest
        // Copying the bytes avoids reading them through a pointer of another type, which the
        // language does not allow.
        std::memcpy(&t, texels + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4, 4);
        return t;
    };
    std::uint8_t* out = m_window->rgba.data();
    for (int j = 0; j < n; ++j) {
        // Only the disc's span of the row is drawn; the pixels outside it stay clear.
        const std::uint8_t* mask = m_mask.data() + static_cast<size_t>(j) * static_cast<size_t>(n);
        const int first = m_spans[static_cast<size_t>(j)].first, last = m_spans[static_cast<size_t>(j)].second;
        std::int32_t u = fixed(origin.x) + j * stepJu + first * stepIu;
        std::int32_t v = fixed(origin.y) + j * stepJv + first * stepIv;
        std::uint8_t* dst = out + (static_cast<size_t>(j) * static_cast<size_t>(n) + static_cast<size_t>(first)) * 4;
        for (int i = first; i < last; ++i, u += stepIu, v += stepIv, dst += 4) {
            // Off the picture its edge goes on (the open sea, the desert floor).
            const std::int32_t cu = std::clamp(u, 0, maxU), cv = std::clamp(v, 0, maxV);
            const std::int32_t x = cu >> 16, y = cv >> 16;
            // The upper 8 of the 16 fraction bits become the mixing weights: u = 10.5 gives x = 10
            // and fu = 128, an even mix of texels 10 and 11.
            const auto fu = static_cast<std::uint32_t>(cu >> 8 & 255), fv = static_cast<std::uint32_t>(cv >> 8 & 255);
            // On the last column or row the neighbour would lie outside the picture, so the edge
            // texel is paired with itself.
            const std::int32_t x1 = std::min(x + 1, w - 1), y1 = std::min(y + 1, hgt - 1);
            const std::uint32_t a = texel(x, y), b = texel(x1, y), c = texel(x, y1), d = texel(x1, y1);
            const std::uint32_t rb = mixPairs(a, b, c, d, fu, fv);
            // Shifting by 8 moves green and alpha to where mixPairs expects its two channels.
            const std::uint32_t g = mixPairs(a >> 8, b >> 8, c >> 8, d >> 8, fu, fv);
            dst[0] = static_cast<std::uint8_t>(rb & 255);
            dst[1] = static_cast<std::uint8_t>(g & 255);
            dst[2] = static_cast<std::uint8_t>(rb >> 16 & 255);
            // Alpha comes from the disc alone; the picture's own alpha, mixed into the upper half
            // of g, is dropped.
            dst[3] = mask[i];
        }
    }
    // The pixels change inside the same texture object, so the version number is what tells a new
    // drawing from the old one.
    ++m_window->version;
    m_composedAt = car;
    m_composedHeading = heading;
    m_composed = true;
    ++m_composeCount;
}

void MinimapScript::placeIcons(const engine::Vec3& car, float heading) {
    const float scale = mapRadius / viewRadius;  // (canvas units per metre)
    // An icon may overlap the rim slightly before it disappears: a radius of 100 and a marker size
    // of 20 give a reach of 93.
    const float reach = mapRadius - markerSize * 0.35f;
    for (Marker& m : m_markers) {
        engine::RectTransform* icon = m.icon.get();
        if (!icon) continue;
        const engine::SceneObject* target = m.target.get();
        engine::Vec2 at{0.0f};
        // The position is worked out inside the condition, and only if the target still exists; a
        // marker without a target is hidden.
        const bool onMap = target && glm::length(at = toMap(target->worldPosition(), car, heading, scale)) <= reach;
        engine::SceneObject& o = icon->object();
        if (o.activeSelf() != onMap) o.setActive(onMap);
        if (!onMap) continue;
        icon->anchoredPosition = at;
        if (engine::UiImage* image = m.image.get(); image && m.kind == Kind::Depot) {
            // The tag is read again on each pass, so a depot that changes state fades or returns
            // without the markers being rebuilt.
            image->color.a = target->tag() == JobPositionScript::kInactiveTag ? kInactiveAlpha : 1.0f;
        }
    }
    if (engine::RectTransform* goal = goalIcon.get()) {
        const std::optional<engine::Vec3> g = GameManager::instance().currentGoal();
        engine::SceneObject& o = goal->object();
        if (o.activeSelf() != g.has_value()) o.setActive(g.has_value());
        if (g) {
            // Beyond the rim it waits on the rim, in the goal's direction.
            engine::Vec2 at = toMap(*g, car, heading, scale);
            const float goalReach = mapRadius - goal->sizeDelta.x * 0.4f;
            const float len = glm::length(at);
            // Scaling both parts keeps the direction: with a goalReach of 92, a goal at (0, -184)
            // moves to (0, -92). A goal at the car has length 0 and is not divided.
            if (len > goalReach) at *= goalReach / len;
            goal->anchoredPosition = at;
        }
    }
    if (engine::RectTransform* icon = carIcon.get()) {
        const float carHeading =
            isQuaternion(Registry::vehicleCurrentRotation) ? headingOf(Registry::vehicleCurrentRotation) : heading;
        // The UI turns counter-clockwise for a positive angle; headings run clockwise.
        icon->object().setLocalRotation(engine::eulerDegrees(0.0f, 0.0f, heading - carHeading));
    }
    if (engine::RectTransform* north = northMark.get()) {
        // A point 1 m north of the car, scaled by mapRadius + 2, always lands 2 units outside the
        // rim. Looking east (heading 90) puts the mark at the left.
        north->anchoredPosition = toMap(car + engine::Vec3(0.0f, 0.0f, 1.0f), car, heading, mapRadius + 2.0f);
    }
}

}  // namespace game
