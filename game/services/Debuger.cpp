/*
 * Appends lines to one shared string and, late in each frame, brings an optional label's
 * visibility and text into line with it.
 */
#include "game/services/Debuger.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/Graphics.h"

namespace game {

void Debuger::Log(std::string_view log) {
    text += '\n';
    text += log;
}

void Debuger::lateUpdate() {
    engine::UiText* l = label.get();
    if (!l) return;
    if (l->object().activeSelf() != guiMode) l->object().setActive(guiMode);
    if (guiMode && l->text() != text) l->setText(text);
}

}  // namespace game
