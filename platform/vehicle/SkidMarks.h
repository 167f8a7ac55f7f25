// Skid marks: the dark strips a sliding tyre leaves on the ground, kept as a
// bounded ring of segments in one mesh drawn on this component's object (a
// root of the world's scene, at the origin: the segments are in world space).
//
// A tyre lays a strip: it takes a strip handle, extends it once per physics
// step while it slides (a segment is laid each time it has moved
// minSegmentLength from the strip's last point, joined to the one before),
// shows the strip's end at its drawn place each frame (the tip, so the mark
// reaches the tyre between physics steps) and breaks the strip when the slide
// ends. When the ring is full the oldest segment gives way; each segment
// fades out over the second half of its life (markLife, game time) and is dropped
// at its end.
//
// Two meshes draw the ring, so that a slide does not send every mark to the
// GPU each frame: the fresh one (the segments laid since the settled mesh was
// built, and the tips) is built again at the late step of each frame in which
// something was laid or a tip moved; the settled one (everything older) once
// kFreshSegments have gathered in the fresh one, and a few times a second
// while marks fade. When nothing changes neither is touched, so a still scene
// draws the same frame.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Types.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

namespace engine {

class MeshRenderer;

class SkidMarks : public Component {
public:
    static constexpr int kDefaultCapacity = 2048;
    static constexpr int kFreshSegments = 48;  // laid before they move into the settled mesh

    int capacity = kDefaultCapacity;   // segments kept at most (set before the first mark)
    float minSegmentLength = 0.4f;     // (m) a segment is laid once a strip has come this far
    float maxSegmentLength = 4.0f;     // (m) a longer move (a reset, a teleport) breaks the strip instead
    float markLife = 40.0f;            // (s) of game time a mark lasts; it fades over the second half
    float lift = 0.025f;               // (m) above the ground along its normal, clear of the ground's depth
    float refreshInterval = 0.25f;     // (s) of game time between rebuilds while marks only fade

    using StripId = int;
    static constexpr StripId kNoStrip = -1;

    // A new strip for one tyre; release it when the tyre goes.
    StripId beginStrip();
    void releaseStrip(StripId strip);
    // The sliding tyre is at `point` (m, world) on ground facing `normal`;
    // `width` (m) across, `strength` [0, 1] the mark's opacity share there,
    // `color` the mark's colour (alpha its full opacity). Lays a segment when
    // the strip has come minSegmentLength since its last point.
    void extend(StripId strip, const Vec3& point, const Vec3& normal, float width, float strength, const Color& color);
    // Where the tyre is drawn this frame (m, world): the strip's end is shown
    // there until the next segment is laid. Ignored for a strip not laying.
    void setTip(StripId strip, const Vec3& point);
    // The tyre stopped sliding (or left the ground): the next extend starts a new strip.
    void breakStrip(StripId strip);
    // Every mark goes.
    void clear();

    size_t segmentCount() const { return m_count; }
    // Segments laid since creation (the ring's own count, for tests and figures).
    std::uint64_t segmentsLaid() const { return m_laid; }
    // The opacity share [0, 1] of a mark of this age (s): 1 until half its
    // life, then easing to 0 at its end.
    float fadeAt(float age) const;
    // The settled marks (the older ones) and the fresh ones with the tips.
    const MeshRef& settledMesh() const { return m_settled; }
    const MeshRef& freshMesh() const { return m_fresh; }

    void onCreate() override;
    void lateUpdate() override;

private:
    struct Segment {
        Vec3 corner[4];       // start left, start right, end left, end right (m, world, lifted)
        Color color[2];       // at the start and at the end, opacity before fading
        float born = 0.0f;    // (s) game time
        std::uint64_t serial = 0;  // laid as the ring's serial-th segment, from 0
    };
    struct Strip {
        bool used = false;
        bool laying = false;        // has a last point to join the next segment to
        Vec3 last{0.0f};            // (m) the last point, on the ground
        Vec3 lastLeft{0.0f}, lastRight{0.0f};  // its edges, lifted
        Color lastColor{0, 0, 0, 0};
        bool hasEdges = false;      // lastLeft/lastRight are set (after the first segment)
        Vec3 normal{0.0f, 1.0f, 0.0f};
        float width = 0.2f;
        bool hasTip = false;
        Vec3 tip{0.0f};
    };

    void push(Segment s);
    void rebuildSettled(float now);
    void rebuildFresh(float now);
    // Appends the live segments laid at or after the serial (and before the end one) to the mesh.
    void appendSegments(Mesh& mesh, std::uint64_t from, std::uint64_t to, float now) const;
    bool dropExpired(float now);
    Strip* strip(StripId id);

    std::vector<Segment> m_ring;   // capacity entries once the first mark is laid
    size_t m_head = 0;             // index of the oldest segment
    size_t m_count = 0;
    std::vector<Strip> m_strips;
    MeshRef m_settled;
    MeshRef m_fresh;
    std::uint64_t m_settledUpTo = 0;  // serials below it are in the settled mesh
    bool m_freshDirty = false;
    bool m_settledStale = false;      // holds marks gone from the ring
    float m_lastSettle = -1.0e9f;     // (s) game time
    std::uint64_t m_laid = 0;
};

}  // namespace engine
