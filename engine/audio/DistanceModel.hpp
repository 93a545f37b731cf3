#pragma once
// OpenAL's inverse-distance-clamped attenuation and its Doppler shift, written out so that
// the outputs that render nothing (silent) or that need the numbers as well as the sound
// (the capture's event log, the playback clock) hear what OpenAL renders. The formulas are
// the ones OpenAL 1.1 documents for its distance model and Doppler shift, in the form OpenAL
// Soft evaluates them; the device and the loopback compute the same values themselves.
//
// Units: metres, metres per second. Vectors may be in any one right- or left-handed frame:
// only distances and dot products enter.
#include "engine/core/Types.hpp"

namespace pc::al {

// OpenAL's defaults, which the outputs keep.
inline constexpr float kSpeedOfSound = 343.3f;  // m/s (AL_SPEED_OF_SOUND)
inline constexpr float kDopplerFactor = 1.f;    // AL_DOPPLER_FACTOR

// AL_INVERSE_DISTANCE_CLAMPED: the distance is clamped into [ref, max], then
//   gain = ref / (ref + rolloff * (distance - ref)).
// A reference distance that is not positive, or a max below it, leaves the sound
// unattenuated, as OpenAL does. The result lies in [0, 1] for rolloff >= 0.
float InverseDistanceClampedGain(float distance, float referenceDistance, float maxDistance,
                                 float rolloff);

// The factor the Doppler effect puts on a source's pitch:
//   (c - vls) / (c - vss), with vls, vss the listener's and the source's speeds along the
// line from the source to the listener, each capped at c / dopplerFactor. Both at one
// place (no direction), or a factor of 0, give 1. A listener outrunning the sound gives
// 0 (silence); a source at the speed of sound towards the listener is capped at kMaxShift.
float DopplerShift(const Vec3& listenerPosition, const Vec3& listenerVelocity,
                   const Vec3& sourcePosition, const Vec3& sourceVelocity,
                   float speedOfSound = kSpeedOfSound, float dopplerFactor = kDopplerFactor);
inline constexpr float kMaxShift = 16.f;

}  // namespace pc::al
