// The test ground's two measuring courses, laid on asphalt and clear of the
// rest of its scenery, each with a named start that the headless "goto" and
// the handling table put a car on, facing along the course:
//   "Straight"  a 2.4 km straight running north along x = 14 through a gap in
//               the edge hills ("StraightStart" at its southern end): room for
//               a car to reach its top speed and stop again from it;
//   "Skidpad"   a 70 m square pad in the south-west quarter with a circle of
//               25 m radius painted on it ("SkidpadStart" on the circle's
//               eastern point, heading north: anticlockwise round it).
#pragma once

#include "platform/math/Types.h"
#include "platform/scene/Scene.h"

namespace content::testground {

// (m) the straight: centre line x, its southern and northern ends, its width.
inline constexpr float kStraightX = 14.0f;
inline constexpr float kStraightSouthZ = -1200.0f;
inline constexpr float kStraightNorthZ = 1200.0f;
inline constexpr float kStraightWidth = 16.0f;
// (m) how far the start stands in from the southern end.
inline constexpr float kStraightStartInset = 10.0f;

// (m) the skidpad: the pad's and the circle's centre, the pad's side, the circle's radius.
inline constexpr engine::Vec3 kSkidpadCenter{-45.0f, 0.0f, -70.0f};
inline constexpr float kSkidpadSide = 70.0f;
inline constexpr float kSkidpadRadius = 25.0f;

// (m) the courses' asphalt stands this much above the flat ground around it.
inline constexpr float kCourseTop = 0.03f;

// (m) from the straight's centre line, the edge hills open fully inside this
// and stand fully outside kStraightGapOuter.
inline constexpr float kStraightGapInner = kStraightWidth * 0.5f + 2.0f;
inline constexpr float kStraightGapOuter = kStraightWidth * 0.5f + 12.0f;

// Adds the straight and the skidpad, with their starts, to the scene.
void addCourses(engine::Scene& scene);

}  // namespace content::testground
