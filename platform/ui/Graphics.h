// The drawn UI elements: plain rectangles and images (sprite, tint, fill
// amount), raw images (a readable texture) and texts. A graphic with
// raycastTarget set is what a pointer can hit.
#pragma once

#include <string>

#include "platform/math/Types.h"
#include "platform/render/Texture.h"
#include "platform/scene/Component.h"

namespace engine {

class UiGraphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
};

class UiImage : public UiGraphic {
public:
    enum class FillMethod { None, Horizontal, Vertical, Radial360 };
    SpriteRef sprite;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;  // [0, 1] of the image shown, for filled images
    bool preserveAspect = false;
};

class UiRawImage : public UiGraphic {
public:
    TextureRef texture;
};

class UiText : public UiGraphic {
public:
    enum class Align { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

    UiText() { raycastTarget = false; }
    explicit UiText(std::string initial, float size = 24.0f) : m_text(std::move(initial)) {
        fontSize = size;
        raycastTarget = false;
    }

    const std::string& text() const { return m_text; }
    // Changes the text; a change of a shown scene's text is reported in the trace.
    void setText(std::string text);

    float fontSize = 24.0f;  // (canvas units) line height
    Align alignment = Align::Center;
    bool bold = false;

private:
    std::string m_text;
};

}  // namespace engine
