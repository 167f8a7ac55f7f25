// A button's label that fades with the button's picture: the HUD fades the
// walk button's picture out as the car speeds up, and a label left at full
// strength would float over the road as if it could still be pressed.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Graphics.h"

namespace content::gamescene {

class FadingLabel : public engine::Component {
public:
    engine::Ref<engine::UiImage> picture;

    void onCreate() override;
    void lateUpdate() override;

private:
    engine::Ref<engine::UiText> m_text;  // on this object
    float m_alpha = 1.0f;                // the label's own alpha, at a fully opaque picture
};

}  // namespace content::gamescene
