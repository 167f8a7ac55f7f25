// The game's named sound clips, made once per process and shared. The clips
// carry samples (see Synth.h) only once synthesis is switched on, which the
// window back end does when it has a sound device: headless runs and tests
// get silent named clips and start at once.
#pragma once

#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Scene.h"

namespace content {

// The clip of that name (the same object on every call), with its samples
// when synthesis is on and the synthesiser knows the name.
engine::ClipRef soundClip(std::string_view name);

// Switches synthesis on or off for clips handed out from now on; switching it
// on also fills the silent clips handed out before. Call it between frames,
// while no voice plays those clips.
void setSoundSynthesis(bool on);
bool soundSynthesis();

// The scene's sound-effects player with every named clip.
void addSoundEffects(engine::Scene& scene);

}  // namespace content
