// The game's named sound clips, made once per process and shared.
#pragma once

#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Scene.h"

namespace content {

engine::ClipRef soundClip(std::string_view name);

// The scene's sound-effects player with every named clip.
void addSoundEffects(engine::Scene& scene);

}  // namespace content
