// The colour wheel the paint pages pick from, drawn by code: hue around the
// centre (red at the left, then clockwise yellow at the upper left, green at
// the upper right, cyan at the right, blue at the lower right and magenta at
// the lower left), saturation from 0 at the centre to 1 at
// the rim, full value. Outside the circle the pixels are transparent but
// keep the rim's colour, so that a pick that lands a pixel past the rim
// still reads the rim's hue. The outermost ring is fully saturated, and the
// side is odd so that a row and a column of pixels run exactly through the
// centre: a pick on the left rim's middle is pure red.
#pragma once

#include "platform/render/Texture.h"

namespace content {

inline constexpr int kColourWheelSize = 257;  // (px) width and height of the texture

// The wheel's picture, made once per process and shared (readable pixel by
// pixel, pixel (0, 0) at the lower-left corner).
engine::TextureRef colourWheelTexture();

// The colour of the wheel at a point given from its centre in units of its
// radius (x right, y up); from outside it is the rim's colour.
engine::Color colourWheelColour(float x, float y);

}  // namespace content
