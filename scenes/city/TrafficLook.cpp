#include "scenes/city/TrafficLook.hpp"

#include <algorithm>

#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "scenes/kit/Props.hpp"

namespace pc {
namespace {

using kit::Box;
using kit::Looks;
using kit::Marker;
using kit::Post;
using kit::Solid;

struct Materials {
  MaterialPtr paint = Looks::Lit("TrafficPaint", {1.f, 1.f, 1.f, 1.f});  // tinted per car
  MaterialPtr glass = Looks::Glass("TrafficGlass", {0.1f, 0.14f, 0.2f, 0.75f});
  MaterialPtr tyre = Looks::Lit("TrafficTyre", {0.08f, 0.08f, 0.08f, 1.f});
  MaterialPtr trim = Looks::Lit("TrafficTrim", {0.15f, 0.15f, 0.16f, 1.f});
  MaterialPtr head = Looks::Glow("TrafficHeadlamp", {1.f, 0.96f, 0.85f, 1.f});
  MaterialPtr tail = Looks::Glow("TrafficTailLamp", {0.75f, 0.06f, 0.05f, 1.f});
};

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
  static const Materials m;  // main thread only, like the looks it holds
  const float w = size.x, h = size.y, l = size.z;
  const float r = WheelRadius(kind);
  const float floor = r * 0.9f;  // underside of the body
  SceneObject& look = Marker(s, &car, "Look", Vec3(0.f));
  const Color trimTint{1.f, 1.f, 1.f, 1.f};

  switch (kind) {
    case TrafficKind::Car: {
      const float waist = floor + (h - floor) * 0.5f;
      Box(s, &look, "Body", {0.f, (floor + waist) * 0.5f, 0.f}, {w, waist - floor, l}, m.paint,
          Solid::None, paint);
      const float cabinLength = l * 0.48f;
      Box(s, &look, "Cabin", {0.f, (waist + h) * 0.5f, -l * 0.05f},
          {w * 0.86f, h - waist, cabinLength}, m.paint, Solid::None, paint);
      Box(s, &look, "Windscreen", {0.f, (waist + h) * 0.5f, -l * 0.05f + cabinLength * 0.5f},
          {w * 0.8f, (h - waist) * 0.8f, 0.04f}, m.glass);
      Box(s, &look, "Windows", {0.f, (waist + h) * 0.5f, -l * 0.05f},
          {w * 0.87f, (h - waist) * 0.6f, cabinLength * 0.8f}, m.glass);
      break;
    }
    case TrafficKind::Van: {
      Box(s, &look, "Body", {0.f, (floor + h) * 0.5f, 0.f}, {w, h - floor, l}, m.paint, Solid::None,
          paint);
      Box(s, &look, "Windscreen", {0.f, h * 0.72f, l * 0.5f + 0.01f}, {w * 0.85f, h * 0.3f, 0.03f},
          m.glass);
      Box(s, &look, "SideWindows", {0.f, h * 0.72f, l * 0.3f}, {w + 0.02f, h * 0.25f, l * 0.25f},
          m.glass);
      break;
    }
    case TrafficKind::Truck: {
      const float cabLength = std::min(2.2f, l * 0.3f);
      const float cabHeight = h * 0.8f;
      const float cabZ = l * 0.5f - cabLength * 0.5f;
      Box(s, &look, "Cab", {0.f, (floor + cabHeight) * 0.5f, cabZ},
          {w * 0.95f, cabHeight - floor, cabLength}, m.paint, Solid::None, paint);
      Box(s, &look, "Windscreen", {0.f, cabHeight * 0.75f, l * 0.5f + 0.01f},
          {w * 0.8f, cabHeight * 0.3f, 0.03f}, m.glass);
      const float boxLength = l - cabLength - 0.2f;
      Box(s, &look, "Cargo", {0.f, (floor + 0.1f + h) * 0.5f, -l * 0.5f + boxLength * 0.5f},
          {w, h - floor - 0.1f, boxLength}, m.paint, Solid::None, {0.85f, 0.85f, 0.86f, 1.f});
      Box(s, &look, "Chassis", {0.f, floor, 0.f}, {w * 0.7f, 0.25f, l * 0.98f}, m.trim, Solid::None,
          trimTint);
      break;
    }
    case TrafficKind::Bus: {
      Box(s, &look, "Body", {0.f, (floor + h) * 0.5f, 0.f}, {w, h - floor, l}, m.paint, Solid::None,
          paint);
      Box(s, &look, "WindowBand", {0.f, h * 0.68f, 0.f}, {w + 0.02f, h * 0.3f, l * 0.9f}, m.glass);
      Box(s, &look, "Windscreen", {0.f, h * 0.6f, l * 0.5f + 0.01f}, {w * 0.9f, h * 0.5f, 0.03f},
          m.glass);
      break;
    }
  }
  // Lamps at both ends.
  const float lampY = floor + 0.25f;
  for (float side : {-1.f, 1.f}) {
    Box(s, &look, "Headlamp", {side * w * 0.36f, lampY, l * 0.5f + 0.02f}, {0.3f, 0.14f, 0.04f},
        m.head);
    Box(s, &look, "TailLamp", {side * w * 0.38f, lampY, -l * 0.5f - 0.02f}, {0.25f, 0.14f, 0.04f},
        m.tail);
  }

  // Wheels: a pivot at each axle end, the tyre a cylinder laid along X under it.
  TrafficBody out;
  const float axle = l * 0.5f - std::max(0.8f, l * 0.17f);
  const float track = w * 0.5f - 0.16f;
  int i = 0;
  for (float z : {axle, -axle})
    for (float x : {-track, track}) {
      SceneObject& pivot = Marker(s, &look, i % 2 == 0 ? "WheelLeft" : "WheelRight", {x, r, z});
      SceneObject& tyre = Post(s, &pivot, "Tyre", Vec3(0.f), r, 0.26f, m.tyre);
      tyre.SetLocalPosition({0.13f * (x < 0.f ? -1.f : 1.f), 0.f, 0.f});
      tyre.SetLocalRotation(AngleAxis(90.f, Forward()));
      out.wheels[static_cast<std::size_t>(i++)] = &pivot;
    }
  return out;
}

}  // namespace pc
