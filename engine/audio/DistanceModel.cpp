/*
 * Works out a source's distance gain and its Doppler pitch factor as two independent, stateless
 * functions.
 */
#include "engine/audio/DistanceModel.hpp"

#include <algorithm>
#include <cmath>

namespace pc::al {

float InverseDistanceClampedGain(float distance, float referenceDistance, float maxDistance,
                                 float rolloff) {
  // The comparisons are negated so that a NaN parameter also takes this early return.
  if (!(referenceDistance > 0.f) || !(maxDistance >= referenceDistance) || !(rolloff >= 0.f))
    return 1.f;
  const float d =
      std::clamp(std::isfinite(distance) ? distance : maxDistance, referenceDistance, maxDistance);
  // With reference 1, rolloff 1 and a distance of 4 the denominator is 4, so the gain is 0.25.
  const float denominator = referenceDistance + rolloff * (d - referenceDistance);
  return denominator > 0.f ? std::min(1.f, referenceDistance / denominator) : 1.f;
}

float DopplerShift(const Vec3& listenerPosition, const Vec3& listenerVelocity,
                   const Vec3& sourcePosition, const Vec3& sourceVelocity, float speedOfSound,
                   float dopplerFactor) {
  if (!(dopplerFactor > 0.f) || !(speedOfSound > 0.f)) return 1.f;
  const Vec3 toSource = sourcePosition - listenerPosition;
  const float distance = glm::length(toSource);
  if (!(distance > 1e-6f)) return 1.f;
  const Vec3 dir = toSource / distance;
  // Positive when the source comes towards the listener, and when the listener moves away.
  const float vss = -glm::dot(sourceVelocity, dir) * dopplerFactor;
  const float vls = -glm::dot(listenerVelocity, dir) * dopplerFactor;
  // These two checks keep both differences below positive, so the division cannot hit zero or flip
  // sign. A source approaching a still listener at 34.33 m/s, with c = 343.3, gives 343.3 /
  // 308.97, about 1.11.
  if (!(vls < speedOfSound)) return 0.f;
  if (!(vss < speedOfSound)) return kMaxShift;
  return std::min(kMaxShift, (speedOfSound - vls) / (speedOfSound - vss));
}

}  // namespace pc::al
