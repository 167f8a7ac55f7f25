#include "platform/vehicle/SkidMarks.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

namespace engine {

namespace {

// The direction across a strip at a point: level with the ground, square to the way it went.
Vec3 across(const Vec3& normal, const Vec3& along) {
    const Vec3 side = glm::cross(normal, along);
    const float len = glm::length(side);
    return len > 1e-5f ? side / len : Vec3(1.0f, 0.0f, 0.0f);
}

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// One segment: four corners (start left, start right, end left, end right), coloured at each end.
void quad(Mesh& mesh, const Vec3* corner, const Color& start, const Color& end) {
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    const Vec3 n = glm::cross(corner[2] - corner[0], corner[1] - corner[0]);
    const float len = glm::length(n);
    const Vec3 normal = len > 1e-8f ? n / len : Vec3(0.0f, 1.0f, 0.0f);
    for (int k = 0; k < 4; ++k) {
        Vertex v;
        v.position = corner[k];
        v.normal = normal;
        v.color = k < 2 ? start : end;
        v.uv = Vec2(k % 2 ? 1.0f : 0.0f, k < 2 ? 0.0f : 1.0f);
        mesh.vertices.push_back(v);
    }
    // Counter-clockwise seen from above: start left, end left, start right; start right, end left, end right.
    const std::uint32_t tri[6] = {base, base + 2, base + 1, base + 1, base + 2, base + 3};
    mesh.indices.insert(mesh.indices.end(), tri, tri + 6);
}

}  // namespace

void SkidMarks::onCreate() {
    // Unlit and blended by the vertices' opacity: a mark darkens the ground it
    // lies on, in sun and shade alike, and fades to nothing.
    auto material = makeMaterial("SkidMarks", Color{1, 1, 1, 1}, Material::Shading::Unlit);
    material->transparent = true;
    material->doubleSided = true;
    auto drawOn = [&material](SceneObject& o, const char* name) {
        auto mesh = std::make_shared<Mesh>();
        mesh->name = name;
        auto& r = o.addComponent<MeshRenderer>();
        r.mesh = mesh;
        r.castShadows = false;
        r.receiveShadows = false;
        r.setSharedMaterial(material);
        return mesh;
    };
    m_settled = drawOn(object(), "SkidMarks");
    m_fresh = drawOn(object().createChild("Fresh"), "FreshSkidMarks");
}

SkidMarks::StripId SkidMarks::beginStrip() {
    for (size_t i = 0; i < m_strips.size(); ++i) {
        if (!m_strips[i].used) {
            m_strips[i] = Strip{};
            m_strips[i].used = true;
            return static_cast<StripId>(i);
        }
    }
    m_strips.push_back(Strip{});
    m_strips.back().used = true;
    return static_cast<StripId>(m_strips.size() - 1);
}

void SkidMarks::releaseStrip(StripId id) {
    if (Strip* s = strip(id)) {
        if (s->hasTip) m_freshDirty = true;
        *s = Strip{};
    }
}

SkidMarks::Strip* SkidMarks::strip(StripId id) {
    if (id < 0 || static_cast<size_t>(id) >= m_strips.size() || !m_strips[static_cast<size_t>(id)].used) return nullptr;
    return &m_strips[static_cast<size_t>(id)];
}

void SkidMarks::breakStrip(StripId id) {
    Strip* s = strip(id);
    if (!s) return;
    if (s->hasTip) m_freshDirty = true;
    s->laying = false;
    s->hasEdges = false;
    s->hasTip = false;
}

void SkidMarks::extend(StripId id, const Vec3& point, const Vec3& normalIn, float width, float strength,
                       const Color& color) {
    Strip* s = strip(id);
    if (!s) return;
    if (!finite(point) || !finite(normalIn) || !std::isfinite(width) || !std::isfinite(strength)) {
        breakStrip(id);
        return;
    }
    const float normalLength = glm::length(normalIn);
    const Vec3 normal = normalLength > 1e-5f ? normalIn / normalLength : Vec3(0.0f, 1.0f, 0.0f);
    Color c = color;
    c.a = std::clamp(color.a * std::clamp(strength, 0.0f, 1.0f), 0.0f, 1.0f);
    s->width = std::max(width, 0.01f);
    s->normal = normal;
    if (!s->laying) {
        s->laying = true;
        s->hasEdges = false;
        s->last = point;
        s->lastColor = c;
        s->hasTip = false;
        return;
    }
    const float moved = glm::length(point - s->last);
    if (moved > maxSegmentLength) {
        // Not a slide but a jump (a reset, a teleport): start afresh where the tyre is.
        breakStrip(id);
        extend(id, point, normal, width, strength, color);
        return;
    }
    s->hasTip = true;
    s->tip = point;
    m_freshDirty = true;
    if (moved < minSegmentLength) return;

    const Vec3 along = (point - s->last) / moved;
    const Vec3 side = across(normal, along) * (s->width * 0.5f);
    const Vec3 up = normal * lift;
    Segment seg;
    if (s->hasEdges) {
        seg.corner[0] = s->lastLeft;
        seg.corner[1] = s->lastRight;
    } else {
        seg.corner[0] = s->last + up - side;
        seg.corner[1] = s->last + up + side;
    }
    seg.corner[2] = point + up - side;
    seg.corner[3] = point + up + side;
    seg.color[0] = s->lastColor;
    seg.color[1] = c;
    seg.born = Time::time();
    push(seg);
    s->last = point;
    s->lastLeft = seg.corner[2];
    s->lastRight = seg.corner[3];
    s->lastColor = c;
    s->hasEdges = true;
    s->hasTip = false;
}

void SkidMarks::setTip(StripId id, const Vec3& point) {
    Strip* s = strip(id);
    if (!s || !s->laying || !finite(point)) return;
    // The drawn tyre is between the last two physics steps: never further
    // from the strip's last point than a segment may be.
    if (glm::length(point - s->last) > maxSegmentLength) return;
    if (s->hasTip && s->tip == point) return;
    s->hasTip = true;
    s->tip = point;
    m_freshDirty = true;
}

void SkidMarks::clear() {
    m_ring.clear();
    m_head = 0;
    m_count = 0;
    for (Strip& s : m_strips) {
        if (!s.used) continue;
        s.laying = false;
        s.hasEdges = false;
        s.hasTip = false;
    }
    m_settledStale = true;
    m_lastSettle = -1.0e9f;
    m_freshDirty = true;
}

void SkidMarks::push(Segment s) {
    const size_t cap = static_cast<size_t>(std::max(capacity, 1));
    if (m_ring.size() != cap) {
        // The capacity changed (or this is the first mark): keep the newest that fit, oldest first.
        std::vector<Segment> kept;
        kept.reserve(cap);
        const size_t keep = std::min(m_count, cap - 1);
        for (size_t i = m_count - keep; i < m_count; ++i) kept.push_back(m_ring[(m_head + i) % m_ring.size()]);
        if (keep < m_count) m_settledStale = true;
        m_count = kept.size();
        kept.resize(cap);
        m_ring = std::move(kept);
        m_head = 0;
    }
    s.serial = m_laid++;
    if (m_count == cap) {
        // The oldest gives way (the settled mesh shows it until it is built again).
        m_ring[m_head] = s;
        m_head = (m_head + 1) % cap;
        m_settledStale = true;
    } else {
        m_ring[(m_head + m_count) % cap] = s;
        ++m_count;
    }
    m_freshDirty = true;
}

float SkidMarks::fadeAt(float age) const {
    const float life = std::max(markLife, 0.01f);
    const float x = std::clamp((age - life * 0.5f) / (life * 0.5f), 0.0f, 1.0f);
    return 1.0f - x * x * (3.0f - 2.0f * x);
}

bool SkidMarks::dropExpired(float now) {
    const float life = std::max(markLife, 0.01f);
    bool dropped = false;
    while (m_count > 0 && now - m_ring[m_head].born >= life) {
        m_head = (m_head + 1) % m_ring.size();
        --m_count;
        dropped = true;
    }
    return dropped;
}

void SkidMarks::lateUpdate() {
    const float now = Time::time();
    if (dropExpired(now)) m_settledStale = true;
    // Fading marks change their look slowly: a few rebuilds a second are enough.
    const bool fading = m_count > 0 && now - m_ring[m_head].born > std::max(markLife, 0.01f) * 0.5f;
    const bool freshFull = m_laid - m_settledUpTo >= static_cast<std::uint64_t>(kFreshSegments);
    if (freshFull || ((fading || m_settledStale) && now - m_lastSettle >= refreshInterval)) rebuildSettled(now);
    if (m_freshDirty) rebuildFresh(now);
}

void SkidMarks::appendSegments(Mesh& mesh, std::uint64_t from, std::uint64_t to, float now) const {
    for (size_t i = 0; i < m_count; ++i) {
        const Segment& s = m_ring[(m_head + i) % m_ring.size()];
        if (s.serial < from || s.serial >= to) continue;
        const float fade = fadeAt(now - s.born);
        if (fade <= 0.0f) continue;
        Color a = s.color[0], b = s.color[1];
        a.a *= fade;
        b.a *= fade;
        quad(mesh, s.corner, a, b);
    }
}

void SkidMarks::rebuildSettled(float now) {
    m_lastSettle = now;
    m_settledStale = false;
    m_settledUpTo = m_laid;
    Mesh& mesh = *m_settled;
    mesh.vertices.clear();
    mesh.indices.clear();
    appendSegments(mesh, 0, m_settledUpTo, now);
    ++mesh.version;
    m_freshDirty = true;  // what it held has moved over
}

void SkidMarks::rebuildFresh(float now) {
    m_freshDirty = false;
    Mesh& mesh = *m_fresh;
    mesh.vertices.clear();
    mesh.indices.clear();
    appendSegments(mesh, m_settledUpTo, m_laid, now);
    // Each laying strip reaches on from its last point to where its tyre is drawn.
    for (const Strip& st : m_strips) {
        if (!st.used || !st.laying || !st.hasTip) continue;
        const Vec3 d = st.tip - st.last;
        const float len = glm::length(d);
        if (len < 0.02f) continue;
        const Vec3 side = across(st.normal, d / len) * (st.width * 0.5f);
        const Vec3 up = st.normal * lift;
        Vec3 corner[4];
        corner[0] = st.hasEdges ? st.lastLeft : st.last + up - side;
        corner[1] = st.hasEdges ? st.lastRight : st.last + up + side;
        corner[2] = st.tip + up - side;
        corner[3] = st.tip + up + side;
        quad(mesh, corner, st.lastColor, st.lastColor);
    }
    ++mesh.version;
}

}  // namespace engine
