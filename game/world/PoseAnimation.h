// A one-clip animation of an object's local pose, for the props and car parts
// the game builds by code (a garage door, a brake pedal): the clip moves the
// object from one local pose to another over `length` seconds of game time.
// It plays forwards or backwards at a speed from a normalised time; when a
// play reaches an end it stops there and its normalised time reads 0 again,
// as an engine's finished animation state does. A bool parameter, when
// named, plays the clip forwards while set and backwards once cleared.
#pragma once

#include <string>
#include <string_view>

#include "platform/math/Types.h"
#include "platform/scene/Component.h"

namespace game {

class PoseAnimation : public engine::Component {
public:
    std::string clipName;
    float length = 1.0f;  // (s) at speed 1
    engine::Vec3 startPosition{0.0f};  // local poses at the clip's start and end
    engine::Quat startRotation = engine::identityQuat();
    engine::Vec3 endPosition{0.0f};
    engine::Quat endRotation = engine::identityQuat();
    std::string boolParameter;  // the name setBool answers to; empty for none

    // Plays the named clip (another name plays nothing) at speed (negative:
    // backwards) from normalizedTime in [0, 1].
    void play(std::string_view name, float speed, float normalizedTime);
    void stop() { m_playing = false; }
    bool isPlaying() const { return m_playing; }
    float speed() const { return m_speed; }
    // [0, 1] how far the current play has come; 0 when stopped at an end.
    float normalizedTime() const { return m_playing ? m_time : 0.0f; }
    // [0, 1] where the object stands along the clip.
    float pose() const { return m_time; }

    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const { return name == boolParameter && m_bool; }

    void update() override;

private:
    void apply();
    float m_time = 0.0f;
    float m_speed = 1.0f;
    bool m_playing = false;
    bool m_bool = false;
};

}  // namespace game
