// Finding components across every loaded scene (and the persistent one), in
// scene order and then depth first, shown objects only.
#pragma once

#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace engine {

template <typename T>
T* findFirstComponent(const Engine& engine) {
    T* found = nullptr;
    engine.forEachLoadedScene([&](const Scene& scene) {
        if (found) return;
        scene.forEachObject(
            [&](SceneObject& o) {
                if (!found) found = o.getComponent<T>();
            },
            false);
    });
    return found;
}

}  // namespace engine
