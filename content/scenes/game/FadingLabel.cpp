#include "content/scenes/game/FadingLabel.h"

#include "platform/scene/SceneObject.h"

namespace content::gamescene {

void FadingLabel::onCreate() {
    if (const auto* text = object().getComponent<engine::UiText>()) m_alpha = text->color.a;
}

void FadingLabel::lateUpdate() {
    auto* text = object().getComponent<engine::UiText>();
    const engine::UiImage* image = picture.get();
    if (!text || !image) return;
    text->color.a = m_alpha * image->color.a;
}

}  // namespace content::gamescene
