// UI tweens: a graphic's alpha faded to a value, an object's scale eased to
// a target, and a punch of the scale that swings out and settles back, each
// over a duration of game time (frozen while the time scale is 0), with an
// optional call at the end.
//
// A tween runs as a waiting routine of the component it is started on, so it
// stops (without its end call) when that component's object is hidden or
// destroyed. Tweens on the same value are not merged: the latest one to step
// in a frame wins. A duration of 0 or less, or a tween started on a hidden
// object (which runs no routines), applies the end value at once and calls
// the end call before returning.
#pragma once

#include <functional>

#include "platform/math/Types.h"

namespace engine {

class Component;
class UiGraphic;

namespace tween {

// Fades the graphic's colour alpha (its red, green and blue stay) to `to` [0, 1].
void fade(UiGraphic& graphic, float to, float seconds, std::function<void()> onComplete = {});

// Eases the local scale of the component's object linearly to `to`.
void scale(Component& on, const Vec3& to, float seconds, std::function<void()> onComplete = {});

// Punches the local scale of the component's object by `punch` and back:
// `vibrato` swings that shrink linearly to nothing by the end; with
// `elasticity` 0 the scale swings only outwards (between the start and start
// + punch), with 1 it swings as far the other way. It ends on the start scale.
void punchScale(Component& on, const Vec3& punch, float seconds, int vibrato, float elasticity,
                std::function<void()> onComplete = {});

// The punch's offset from the start scale at t [0, 1] of its duration.
Vec3 punchOffset(const Vec3& punch, float t, int vibrato, float elasticity);

}  // namespace tween
}  // namespace engine
