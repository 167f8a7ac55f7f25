/*
 * Each tween reads its starting value at the call, wraps the change in a function of t and passes
 * it to one shared starter. The starter either applies t = 1 on the spot or hands the function to
 * a routine owned by the component. That routine wakes once a frame, turns elapsed time into t,
 * applies it, and makes the end call after the last step.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphics.h"

namespace engine::tween {

namespace {

// Steps f(t) with t from just above 0 to 1 over the duration, once per frame, in game time.
Routine run(float seconds, std::function<void(float)> apply, std::function<void()> onComplete) {
    const double start = Time::timeAsDouble();
    for (;;) {
        co_await NextFrame{};
        // The clamp makes the last step land on exactly 1 however late the frame is. For a 0.5 s
        // tween, 0.125 s gives t = 0.25 and 0.7 s gives 1, which also ends the loop.
        const float t = static_cast<float>(std::clamp((Time::timeAsDouble() - start) / seconds, 0.0, 1.0));
        apply(t);
        if (t >= 1.0f) break;
    }
    if (onComplete) onComplete();
}

void start(Component& on, float seconds, std::function<void(float)> apply, std::function<void()> onComplete) {
    // A hidden object runs no routines: the tween ends at once, as it would have.
    if (!(seconds > 0.0f) || !on.isAlive() || !on.object().activeInHierarchy()) {
        apply(1.0f);
        if (onComplete) onComplete();
        return;
    }
    on.startRoutine(run(seconds, std::move(apply), std::move(onComplete)));
}

}  // namespace

void fade(UiGraphic& graphic, float to, float seconds, std::function<void()> onComplete) {
    const float from = graphic.color.a;
    to = std::clamp(to, 0.0f, 1.0f);
    UiGraphic* g = &graphic;
    start(graphic, seconds, [g, from, to](float t) { g->color.a = from + (to - from) * t; }, std::move(onComplete));
}

void scale(Component& on, const Vec3& to, float seconds, std::function<void()> onComplete) {
    SceneObject* o = &on.object();
    const Vec3 from = o->localScale();
    start(on, seconds, [o, from, to](float t) { o->setLocalScale(from + (to - from) * t); }, std::move(onComplete));
}

Vec3 punchOffset(const Vec3& punch, float t, int vibrato, float elasticity) {
    t = std::clamp(t, 0.0f, 1.0f);
    // A vibrato below 1 counts as one outward swing.
    const float swings = static_cast<float>(std::max(vibrato, 1));
    // Each swing is half a sine wave. With vibrato 2 and elasticity 0.5, t = 0.25 gives 1 * 0.75 =
    // 0.75 of the punch, and t = 0.75 gives -1 * 0.5 * 0.25 = -0.125 of it.
    float wave = std::sin(std::numbers::pi_v<float> * swings * t);
    if (wave < 0.0f) wave *= std::clamp(elasticity, 0.0f, 1.0f);
    // The fade factor is 0 at t = 1, so the offset vanishes there even if the sine is not exactly
    // 0.
    return punch * (wave * (1.0f - t));
}

void punchScale(Component& on, const Vec3& punch, float seconds, int vibrato, float elasticity,
                std::function<void()> onComplete) {
    SceneObject* o = &on.object();
    const Vec3 from = o->localScale();
    start(on, seconds,
          [o, from, punch, vibrato, elasticity](float t) {
              o->setLocalScale(from + punchOffset(punch, t, vibrato, elasticity));
          },
          std::move(onComplete));
}

}  // namespace engine::tween
