/*
 * Takes the label's starting alpha once at creation, then rescales it by the picture's alpha in
 * every late update.
 */
#include "content/scenes/game/FadingLabel.h"

#include "platform/scene/SceneObject.h"

namespace content::gamescene {

void FadingLabel::onCreate() {
    m_text = object().getComponent<engine::UiText>();
    if (const engine::UiText* text = m_text.get()) m_alpha = text->color.a;
}

void FadingLabel::lateUpdate() {
    engine::UiText* text = m_text.get();
    const engine::UiImage* image = picture.get();
    if (!text || !image) return;
    // Multiplies the stored alpha, not the current one, so fades never compound: 0.8 under a 0.5
    // picture stays 0.4.
    text->color.a = m_alpha * image->color.a;
}

}  // namespace content::gamescene
