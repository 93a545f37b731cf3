#pragma once
// The recipe of each generated clip (see ClipLibrary.hpp for the list). Each returns the
// samples at synth::kSampleRate, peak-normalised into [-1, 1]; a looping recipe returns
// exactly one period. Internal to the audio module.
#include <functional>

#include "engine/audio/Synth.hpp"

namespace pc::recipes {

using synth::Buffer;

// Shared helpers.
using Wave = std::function<float(double phase, double dt)>;
using Envelope = std::function<float(double t)>;
// A tone of fixed pitch, shaped by `env` (t in seconds from the start of the tone).
Buffer Tone(double seconds, double hz, const Wave& wave, const Envelope& env);
// A short metallic ping with a noise tick on its front (clicks, latches, relays).
Buffer Ping(double hz, double decay, float noiseLevel, uint64_t seed);
// Fades the last `seconds` to silence so a one-shot never ends on a step.
void FadeOut(Buffer& b, double seconds);
float SineWave(double phase, double dt);
float SawWave(double phase, double dt);
float SquareWave(double phase, double dt);

// Vehicles (VehicleClips.cpp).
Buffer SirenWail();
Buffer SirenYelp();
Buffer SirenHiLo();
Buffer AirHorn();
Buffer EngineHum();

// World and interface effects (EffectClips.cpp).
Buffer DoorOpen();
Buffer DoorClose();
Buffer UiClick();
Buffer Indicator();
Buffer Thunder();
Buffer Rain();
Buffer RadioChatter();
Buffer CoinTick();

// Music and stings (MusicClips.cpp).
Buffer MusicLoop();
Buffer IntroJingle();
Buffer Arrest();
Buffer MissionComplete();
Buffer Checkpoint();
Buffer TimeUp();

}  // namespace pc::recipes
