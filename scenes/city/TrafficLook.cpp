#include "scenes/city/TrafficLook.hpp"

#include <algorithm>

#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "scenes/kit/Models.hpp"
#include "scenes/kit/Props.hpp"

namespace pc {
namespace {

using kit::Marker;

// Wheel radius by kind (m): saloon, van, truck and bus tyres.
float WheelRadius(TrafficKind kind) {
  switch (kind) {
    case TrafficKind::Car: return 0.33f;
    case TrafficKind::Van: return 0.36f;
    case TrafficKind::Truck:
    case TrafficKind::Bus: return 0.5f;
  }
  return 0.33f;
}

}  // namespace

TrafficBody AddTrafficBody(Scene& s, SceneObject& car, TrafficKind kind, const Vec3& size,
                           Color paint) {
  const float w = size.x, l = size.z;
  const float r = WheelRadius(kind);
  SceneObject& look = Marker(s, &car, "Look", Vec3(0.f));

  // The body is the kind's model, fitted to the car's length, standing on the road; the
  // paint tints it lightly, so that glass and tyres stay dark.
  const char* model = kind == TrafficKind::Car     ? "small-car"
                      : kind == TrafficKind::Van   ? "van"
                      : kind == TrafficKind::Truck ? "truck"
                                                   : "bus";
  const Color tint{0.65f + 0.35f * paint.r, 0.65f + 0.35f * paint.g, 0.65f + 0.35f * paint.b, 1.f};
  kit::AttachModel(s, look, model,
                   {.length = l,
                    .tint = tint,
                    .anchor = kit::ModelAnchor::Base,
                    .name = "Body",
                    .drawDistance = 180.f});

  // Wheels: a pivot at each axle end (the model's own wheels stand still).
  TrafficBody out;
  const float axle = l * 0.5f - std::max(0.8f, l * 0.17f);
  const float track = w * 0.5f - 0.16f;
  int i = 0;
  for (float z : {axle, -axle})
    for (float x : {-track, track}) {
      SceneObject& pivot = Marker(s, &look, i % 2 == 0 ? "WheelLeft" : "WheelRight", {x, r, z});
      out.wheels[static_cast<std::size_t>(i++)] = &pivot;
    }
  return out;
}

}  // namespace pc
