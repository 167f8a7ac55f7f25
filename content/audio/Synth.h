// The game's sounds, made by code: every named clip is synthesised from
// tones, plucked strings, shaped noise and simple drums, the same samples on
// every run. Effects are made at 44.1 kHz; the long loops (ambient, music)
// at 22.05 kHz to keep memory and start-up low.
//
//   checkPointSound  three bell notes rising (C6 E6 G6), 0.7 s
//   deathSound       a low thud, then four notes falling with a sagging last one, 1.4 s
//   winSound         a rising arpeggio (C5 E5 G5) into a held C major chord, 1.8 s
//   pauseSound       two soft notes falling (E5 B4), 0.3 s
//   buttonClick      a short wooden "tock", 0.07 s
//   buttonClick2     a light two-note blip, the general click, 0.08 s
//   buttonClick3     a countdown beep (A5), 0.2 s
//   countdownBeep    the "go" beep, an octave up (A6), 0.45 s
//   buttonClickFail  two dull notes falling (E♭4 B♭3), 0.25 s
//   carChangeSound   a short air whoosh rising in pitch, ending in a click, 0.42 s
//   horn             a two-tone car horn (440 and 554 Hz), a 1 s seamless loop
//   engine           an engine at about 1800 rpm, a 0.5 s seamless loop to be pitched
//   tyreSqueal       tyres screeching near 1 kHz, a 0.5 s seamless loop to be pitched and faded
//   ambient          soft wind with a few bird calls, a 12 s seamless loop
//   music            a calm 12-bar tune at 120 beats a minute, a 24 s seamless loop
//
// Loops end where they begin, so a looping voice has no click at the seam.
#pragma once

#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace content {

// Fills the clip's samples and rate for one of the names above; false (the
// clip left as it is) for a name this synthesiser does not know.
bool synthesiseClip(std::string_view name, engine::AudioClip& ioClip);

// Every name synthesiseClip knows.
const std::vector<std::string_view>& synthesisedClipNames();

}  // namespace content
