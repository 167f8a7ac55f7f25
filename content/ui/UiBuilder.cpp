/*
 * Creates the scene objects that UI pages are made of and returns them, or their text or image, by
 * reference. The helpers build on one another: a private function makes a child with the UI layer
 * and a rectangle, the fills, panels, texts and images size it and add a graphic, and the buttons
 * and touch controls are put together from those. A canvas is the exception, made directly in the
 * scene with a rectangle and sort order of its own.
 */
#include "content/ui/UiBuilder.h"

#include <utility>

#include "game/driving/ClickableItem.h"
#include "platform/scene/Layers.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectables.h"

namespace content {

namespace {
int uiLayer() { return engine::Layers::nameToLayer("UI"); }

// The rectangle is added here because the helpers below fetch it with getComponent and size it
// straight away.
engine::SceneObject& makeRectObject(engine::SceneObject& parent, std::string name) {
    engine::SceneObject& o = parent.createChild(std::move(name));
    o.setLayer(uiLayer());
    o.addComponent<engine::RectTransform>();
    return o;
}
}  // namespace

engine::SceneObject& makeCanvas(engine::Scene& scene, std::string name, int sortOrder) {
    engine::SceneObject& o = scene.createObject(std::move(name));
    o.setLayer(uiLayer());
    o.addComponent<engine::RectTransform>().stretch();
    o.addComponent<engine::Canvas>().sortOrder = sortOrder;
    return o;
}

engine::SceneObject& makeFill(engine::SceneObject& parent, std::string name, const engine::Color* color) {
    engine::SceneObject& o = makeRectObject(parent, std::move(name));
    o.getComponent<engine::RectTransform>()->stretch();
    // A null colour adds no image, so the object has a rectangle but draws nothing itself.
    if (color) o.addComponent<engine::UiImage>().color = *color;
    return o;
}

engine::SceneObject& makePanel(engine::SceneObject& parent, std::string name, engine::Vec2 at, engine::Vec2 position,
                               engine::Vec2 size, const engine::Color* color) {
    engine::SceneObject& o = makeRectObject(parent, std::move(name));
    o.getComponent<engine::RectTransform>()->place(at, position, size);
    if (color) o.addComponent<engine::UiImage>().color = *color;
    return o;
}

engine::UiText& makeText(engine::SceneObject& parent, std::string name, std::string text, engine::Vec2 at,
                         engine::Vec2 position, engine::Vec2 size, float fontSize, engine::Color color) {
    engine::SceneObject& o = makeRectObject(parent, std::move(name));
    o.getComponent<engine::RectTransform>()->place(at, position, size);
    engine::UiText& t = o.addComponent<engine::UiText>(std::move(text), fontSize);
    t.color = color;
    return t;
}

engine::UiImage& makeImage(engine::SceneObject& parent, std::string name, engine::Vec2 at, engine::Vec2 position,
                           engine::Vec2 size, engine::Color color, engine::SpriteRef sprite) {
    engine::SceneObject& o = makeRectObject(parent, std::move(name));
    o.getComponent<engine::RectTransform>()->place(at, position, size);
    engine::UiImage& img = o.addComponent<engine::UiImage>();
    img.color = color;
    img.sprite = std::move(sprite);
    return img;
}

engine::SceneObject& makeClickButton(engine::SceneObject& parent, const std::string& name, engine::Vec2 at,
                                     engine::Vec2 position, engine::Vec2 size, const std::string& label,
                                     std::function<void()> onClick, float fontSize, engine::Color fill,
                                     engine::Color textColor) {
    engine::SceneObject& button = makePanel(parent, name, at, position, size, &fill);
    // An empty label makes no "Label" child at all, so code that looks it up later has to pass
    // some text or expect to find none.
    if (!label.empty()) makeText(button, "Label", label, anchor::Center, {0, 0}, size, fontSize, textColor).bold = true;
    auto& b = button.addComponent<engine::UiButton>();
    // An empty std::function would throw when called, so it is not subscribed. A caller such as
    // makeMinimapToggle passes {} and subscribes to onClick itself afterwards.
    if (onClick) b.onClick.subscribe(std::move(onClick));
    return button;
}

engine::SceneObject& makeTouchControl(engine::SceneObject& parent, const std::string& name, engine::Vec2 at,
                                      engine::Vec2 position, engine::Vec2 size, const std::string& label,
                                      float fontSize, engine::Color fill, engine::Color textColor,
                                      game::Enums::Type type, float sizeChange) {
    engine::SceneObject& control = makePanel(parent, name, at, position, size);
    // The panel has no colour and so no image of its own. The picture is made before the label
    // because it has to be the control's first child.
    makeImage(control, "Picture", anchor::Center, {0, 0}, size, fill);
    if (!label.empty()) makeText(control, "Label", label, anchor::Center, {0, 0}, size, fontSize, textColor).bold = true;
    auto& item = control.addComponent<game::ClickableItem>();
    item.type = type;
    item.sizeChange = sizeChange;
    return control;
}

}  // namespace content
