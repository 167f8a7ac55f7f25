// Animation events: callbacks fired at set moments of game time after the
// component starts (or restarts), as an animation clip's events would be.
// Each event fires once per play, in time order; a paused game (time scale
// 0) holds the timeline.
#pragma once

#include <functional>
#include <vector>

#include "platform/scene/Component.h"

namespace engine {

class Timeline : public Component {
public:
    // Adds an event at the given time (s) after the start of the play.
    Timeline& at(float seconds, std::function<void()> fn);
    void restart();
    float elapsed() const { return m_elapsed; }
    bool finished() const { return m_next >= m_events.size(); }

    void onEnable() override { restart(); }
    void update() override;

private:
    struct Entry {
        float time;
        double due;  // (s) the time as written, compared with the game clock
        std::function<void()> fn;
    };
    std::vector<Entry> m_events;
    size_t m_next = 0;
    float m_elapsed = 0.0f;
    double m_startTime = 0.0;  // (s) game time at the start of the play
};

}  // namespace engine
