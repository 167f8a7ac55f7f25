// A diagnostic pressable item: shows the pressed object's name and the
// pointer id ("Horn : 0") in its text. Its release does nothing, so its
// entry stays in the touch registry until a reader takes it.
#pragma once

#include "game/driving/ClickableItem.h"
#include "platform/scene/Ref.h"

namespace engine {
class UiText;
}

namespace game {

class ButtonEventManager : public ClickableItem {
public:
    engine::Ref<engine::UiText> txt;

    void onPointerDown(const engine::PointerEventData& e) override;
    void onPointerUp(const engine::PointerEventData&) override {}
};

}  // namespace game
