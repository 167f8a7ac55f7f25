// A 3D text: a line (or lines, split at "\n") of text standing in the world,
// drawn with the renderer's font.
//
// The glyphs lie in the object's local x-y plane, +x to the right and +y up,
// readable by a camera that looks along the object's forward (+z) axis (so a
// text turned like the camera faces it); from behind it is not drawn. The
// object's scale scales it. Under a UI canvas the text is drawn with the
// canvas instead, centred on its rectangle's pivot, size in canvas units.
#pragma once

#include <string>

#include "platform/math/Types.h"
#include "platform/scene/Component.h"

namespace engine {

class TextMesh : public Component {
public:
    enum class Anchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

    TextMesh() = default;
    explicit TextMesh(std::string initial, float characterSize = 1.0f) : text(std::move(initial)), size(characterSize) {}

    std::string text;                  // UTF-8
    float size = 1.0f;                 // (m) height of a line of capitals and descenders (the font's em)
    Color color{1, 1, 1, 1};
    Anchor anchor = Anchor::MiddleCenter;  // which point of the text block sits at the object's origin
    bool bold = false;
};

}  // namespace engine
