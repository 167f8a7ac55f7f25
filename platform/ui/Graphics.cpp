/*
 * Stores a changed text and reports it to the trace with its object's path.
 */
#include "platform/ui/Graphics.h"

#include "platform/log/Trace.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace engine {

void UiText::setText(std::string text) {
    if (text == m_text) return;
    m_text = std::move(text);
    // The text is already stored here, so without tracing or a loaded scene it still changes, just
    // unreported.
    if (!Trace::enabled() || !object().scene() || !object().scene()->isLoaded()) return;
    Trace::Event e = Trace::event("text");
    e["path"] = object().path();
    e["text"] = m_text;
    Trace::write(std::move(e));
}

}  // namespace engine
