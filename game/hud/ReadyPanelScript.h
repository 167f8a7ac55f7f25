// The start-of-run countdown on the driving HUD: once the world is loaded
// (canCount, set by the world streamer) and the car stands on its start
// position, it shows "READY?", holds the car still, counts "3", "2", "1" and
// "GO!" in real time (the countdown holds game time until "GO!"), then
// starts play: the phase becomes Playing and game time runs unless something
// else holds it. An advert that is up when the world is ready is waited out
// before "READY?", and the pause menu or an advert stops the count where it
// is until they are gone.
//
// It runs once each time its panel is shown; hiding the panel clears canCount.
#pragma once

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {
class UiText;
}

namespace game {

class ReadyPanelScript : public engine::Component {
public:
    float waitTime = 0.5f;  // (s, real time) between the steps
    engine::Ref<engine::UiText> mainText;
    int count = 0;  // countdowns run by this panel (logged)
    static inline bool canCount = false;

    void start() override;
    void onDisable() override;
    engine::Routine changeText();

private:
    void setText(const char* text);
    // The pause menu or an advert is up.
    static bool heldUp();
    // Real seconds in which the count is not held up; ends in a frame where it is not.
    engine::Routine waitCounting(float seconds);
};

}  // namespace game
