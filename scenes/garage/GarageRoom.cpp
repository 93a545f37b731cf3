#include "scenes/garage/GarageRoom.hpp"

#include <algorithm>
#include <string>

#include "engine/audio/AudioListener.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/RenderSettings.hpp"
#include "scenes/kit/Daylight.hpp"
#include "scenes/kit/Props.hpp"

namespace pc {
namespace {

using kit::Box;
using kit::Looks;
using kit::Post;

constexpr float kPlatformHeight = 0.22f;  // m, top of the turntable above the floor
constexpr float kPlatformRadius = 3.4f;   // m, room for the longest car (5.2 m) to turn
constexpr float kHallHalfWidth = 11.f;    // m, walls at x = ±this
constexpr float kHallBack = -10.f;        // m, back wall at z = this
constexpr float kHallFront = 14.f;        // m, the wall behind the camera
constexpr float kHallHeight = 6.5f;       // m
constexpr Color kLineYellow{0.95f, 0.75f, 0.1f, 1.f};

struct CarPalette {
  MaterialPtr paint = Looks::Lit("garage-car-paint", {1.f, 1.f, 1.f, 1.f});  // tinted per car
  MaterialPtr trim = Looks::Lit("garage-car-trim", {0.07f, 0.07f, 0.08f, 1.f});
  MaterialPtr window = Window();
  MaterialPtr tyre = Looks::Lit("garage-car-tyre", {0.04f, 0.04f, 0.04f, 1.f});
  MaterialPtr rim = Looks::Lit("garage-car-rim", {0.7f, 0.7f, 0.72f, 1.f});
  MaterialPtr head = Looks::Glow("garage-lamp-white", {1.f, 0.97f, 0.88f, 1.f});
  MaterialPtr tail = Looks::Glow("garage-lamp-tail", {0.75f, 0.05f, 0.04f, 1.f});
  MaterialPtr red = Looks::Glow("garage-lamp-red", {1.f, 0.1f, 0.08f, 1.f});
  MaterialPtr blue = Looks::Glow("garage-lamp-blue", {0.15f, 0.35f, 1.f, 1.f});

  // Opaque dark glass with a strong highlight: it reads as glass from any side without the
  // sorting of transparent surfaces.
  static MaterialPtr Window() {
    MaterialPtr m = Looks::Lit("garage-car-window", {0.1f, 0.13f, 0.18f, 1.f});
    m->specular = 0.9f;
    m->shininess = 64.f;
    return m;
  }
};

// A cylinder lying along the car's X axis: a wheel, `width` across its tread.
SceneObject& Wheel(Scene& s, SceneObject& car, std::string name, const Vec3& centre, float radius,
                   float width, const MaterialPtr& material) {
  SceneObject& w = Post(s, &car, std::move(name), Vec3(0.f), radius, width, material);
  w.SetLocalPosition(centre);
  w.SetLocalRotation(AngleAxis(90.f, Vec3(0.f, 0.f, 1.f)));
  return w;
}

void BuildHall(Scene& s, SceneObject& root) {
  const MaterialPtr floor = Looks::Lit("garage-floor", {0.22f, 0.23f, 0.25f, 1.f});
  const MaterialPtr wall = Looks::Lit("garage-wall", {0.62f, 0.65f, 0.7f, 1.f});
  const MaterialPtr band = Looks::Lit("garage-wall-band", {0.1f, 0.22f, 0.55f, 1.f});
  const MaterialPtr ceiling = Looks::Lit("garage-ceiling", {0.2f, 0.21f, 0.24f, 1.f});
  const MaterialPtr shutter = Looks::Lit("garage-shutter", {0.5f, 0.52f, 0.55f, 1.f});
  const MaterialPtr yellow = Looks::Lit("garage-line", kLineYellow);
  const MaterialPtr red = Looks::Lit("garage-cabinet", {0.7f, 0.1f, 0.08f, 1.f});
  const MaterialPtr rubber = Looks::Lit("garage-rubber", {0.06f, 0.06f, 0.06f, 1.f});
  const MaterialPtr glow = Looks::Glow("garage-lamp", {1.f, 0.98f, 0.92f, 1.f});

  const float width = kHallHalfWidth * 2.f, depth = kHallFront - kHallBack;
  const float midZ = (kHallFront + kHallBack) * 0.5f;
  Box(s, &root, "Floor", Vec3(0.f, -0.1f, midZ), Vec3(width, 0.2f, depth), floor);
  Box(s, &root, "Ceiling", Vec3(0.f, kHallHeight + 0.1f, midZ), Vec3(width, 0.2f, depth), ceiling);
  Box(s, &root, "BackWall", Vec3(0.f, kHallHeight * 0.5f, kHallBack - 0.1f),
      Vec3(width, kHallHeight, 0.2f), wall);
  Box(s, &root, "FrontWall", Vec3(0.f, kHallHeight * 0.5f, kHallFront + 0.1f),
      Vec3(width, kHallHeight, 0.2f), wall);
  Box(s, &root, "LeftWall", Vec3(-kHallHalfWidth - 0.1f, kHallHeight * 0.5f, midZ),
      Vec3(0.2f, kHallHeight, depth), wall);
  Box(s, &root, "RightWall", Vec3(kHallHalfWidth + 0.1f, kHallHeight * 0.5f, midZ),
      Vec3(0.2f, kHallHeight, depth), wall);
  // A police-blue band round the hall at waist height.
  Box(s, &root, "BandBack", Vec3(0.f, 1.4f, kHallBack + 0.01f), Vec3(width, 0.5f, 0.04f), band);
  Box(s, &root, "BandLeft", Vec3(-kHallHalfWidth + 0.01f, 1.4f, midZ), Vec3(0.04f, 0.5f, depth),
      band);
  Box(s, &root, "BandRight", Vec3(kHallHalfWidth - 0.01f, 1.4f, midZ), Vec3(0.04f, 0.5f, depth),
      band);
  // The showroom camera circles the car, so the wall behind its first view is seen too.
  Box(s, &root, "BandFront", Vec3(0.f, 1.4f, kHallFront - 0.01f), Vec3(width, 0.5f, 0.04f), band);

  // Two roller shutters in the back wall, made of slats.
  for (int door = 0; door < 2; ++door) {
    const float x = door == 0 ? -4.5f : 4.5f;
    for (int slat = 0; slat < 10; ++slat)
      Box(s, &root, "Shutter" + std::to_string(door + 1),
          Vec3(x, 0.22f + slat * 0.42f, kHallBack + 0.06f), Vec3(5.f, 0.36f, 0.08f), shutter);
    Box(s, &root, "ShutterFrame" + std::to_string(door + 1), Vec3(x, 4.35f, kHallBack + 0.08f),
        Vec3(5.4f, 0.3f, 0.12f), band);
  }

  // A yellow safety square round the turntable.
  const float edge = kPlatformRadius + 0.8f;
  for (int side = 0; side < 4; ++side) {
    const bool alongX = side % 2 == 0;
    const float sign = side < 2 ? 1.f : -1.f;
    const Vec3 centre = alongX ? Vec3(0.f, 0.005f, sign * edge) : Vec3(sign * edge, 0.005f, 0.f);
    const Vec3 size =
        alongX ? Vec3(edge * 2.f + 0.1f, 0.01f, 0.1f) : Vec3(0.1f, 0.01f, edge * 2.f + 0.1f);
    Box(s, &root, "SafetyLine", centre, size, yellow);
  }

  // Tool cabinets and a stack of tyres along the walls.
  for (int i = 0; i < 3; ++i)
    Box(s, &root, "Cabinet", Vec3(-kHallHalfWidth + 0.45f, 0.9f, -6.f + i * 1.3f),
        Vec3(0.8f, 1.8f, 1.2f), red);
  for (int i = 0; i < 4; ++i)
    Post(s, &root, "Tyre", Vec3(kHallHalfWidth - 1.2f, i * 0.26f, -5.5f), 0.36f, 0.25f, rubber);

  // Ceiling lamps, each a glowing strip with a point light under it.
  const Vec3 lamps[] = {{-3.f, 0.f, -2.5f}, {3.f, 0.f, -2.5f}, {-3.f, 0.f, 3.f}, {3.f, 0.f, 3.f}};
  for (std::size_t i = 0; i < std::size(lamps); ++i) {
    const std::string name = "Lamp" + std::to_string(i + 1);
    Box(s, &root, name, Vec3(lamps[i].x, kHallHeight - 0.05f, lamps[i].z), Vec3(2.6f, 0.1f, 0.35f),
        glow);
    SceneObject& light = s.CreateObject(name + "Light", &root);
    light.SetLocalPosition(Vec3(lamps[i].x, kHallHeight - 0.6f, lamps[i].z));
    Light& l = light.Add<Light>(LightType::Point);
    l.color = {1.f, 0.96f, 0.88f, 1.f};
    l.intensity = 1.1f;
    l.range = 11.f;
  }
}

}  // namespace

SceneObject& BuildShowroomCar(Scene& s, SceneObject& parent, std::string name,
                              const CarEntry& entry) {
  static const CarPalette p;
  const float w = entry.size.x, h = entry.size.y, len = entry.size.z;
  const bool tall = h >= 1.75f;  // vans and SUVs: a long, upright cabin

  const float wheelR = std::clamp(0.12f + 0.16f * h, 0.32f, 0.44f);
  const float wheelW = 0.26f;
  const float bottom = wheelR * 0.55f;
  const float belt = h * (tall ? 0.52f : 0.56f);
  const float barHeight = 0.11f;
  const float roof = h - barHeight;
  const float cabinLen = len * (tall ? 0.66f : 0.5f);
  const float cabinZ = -len * (tall ? 0.1f : 0.06f);
  const float cabinW = w * 0.86f;
  const float cabinH = roof - belt;

  SceneObject& car = s.CreateObject(std::move(name), &parent);
  Box(s, &car, "Body", Vec3(0.f, (bottom + belt) * 0.5f, 0.f), Vec3(w, belt - bottom, len), p.paint,
      kit::Solid::None, entry.body);
  Box(s, &car, "Stripe", Vec3(0.f, bottom + (belt - bottom) * 0.55f, 0.f),
      Vec3(w + 0.02f, 0.14f, len * 0.86f), p.paint, kit::Solid::None, entry.stripe);
  Box(s, &car, "Cabin", Vec3(0.f, belt + cabinH * 0.5f, cabinZ), Vec3(cabinW, cabinH, cabinLen),
      p.paint, kit::Solid::None, entry.body);
  // A band of glass round the cabin, leaving painted pillars at the corners and the roof.
  const float glassH = cabinH * 0.66f;
  const float glassY = belt + cabinH * 0.46f;
  Box(s, &car, "SideWindows", Vec3(0.f, glassY, cabinZ),
      Vec3(cabinW + 0.02f, glassH, cabinLen * 0.84f), p.window);
  Box(s, &car, "Windscreens", Vec3(0.f, glassY, cabinZ),
      Vec3(cabinW * 0.88f, glassH, cabinLen + 0.02f), p.window);

  for (int end = 0; end < 2; ++end) {
    const float sign = end == 0 ? 1.f : -1.f;
    const std::string side = end == 0 ? "Front" : "Rear";
    Box(s, &car, side + "Bumper", Vec3(0.f, bottom + 0.1f, sign * (len * 0.5f + 0.04f)),
        Vec3(w * 0.98f, 0.2f, 0.1f), p.trim);
    for (int lr = 0; lr < 2; ++lr) {
      const float x = (lr == 0 ? -1.f : 1.f) * (w * 0.5f - 0.3f);
      Box(s, &car, side + "Lamp", Vec3(x, belt - 0.13f, sign * (len * 0.5f + 0.005f)),
          Vec3(0.36f, 0.12f, 0.03f), end == 0 ? p.head : p.tail);
    }
  }

  const float wheelX = w * 0.5f - wheelW * 0.5f + 0.03f;
  const float axle = len * 0.34f;
  for (int i = 0; i < 4; ++i) {
    const Vec3 at((i % 2 == 0 ? -1.f : 1.f) * wheelX, wheelR, (i < 2 ? 1.f : -1.f) * axle);
    Wheel(s, car, "Wheel" + std::to_string(i + 1), at, wheelR, wheelW, p.tyre);
    Wheel(s, car, "Rim" + std::to_string(i + 1), at, wheelR * 0.6f, wheelW + 0.02f, p.rim);
  }

  // The light bar: red on the driver's side, blue on the other, on a dark base.
  Box(s, &car, "LightBarBase", Vec3(0.f, roof + 0.03f, cabinZ), Vec3(w * 0.62f, 0.06f, 0.3f),
      p.trim);
  Box(s, &car, "LightBarRed", Vec3(-w * 0.16f, roof + 0.08f, cabinZ), Vec3(w * 0.28f, 0.07f, 0.24f),
      p.red);
  Box(s, &car, "LightBarBlue", Vec3(w * 0.16f, roof + 0.08f, cabinZ), Vec3(w * 0.28f, 0.07f, 0.24f),
      p.blue);
  return car;
}

GarageRoom BuildGarageRoom(Scene& s) {
  GarageRoom room;
  room.root = &s.CreateObject("Showroom3D");
  // The hall's light, given to the renderer whenever there is one (a headless run draws
  // only from its first screenshot on).
  SceneLook& look = room.root->Add<SceneLook>();
  look.look.ambient = {0.42f, 0.43f, 0.47f, 1.f};
  look.look.fog.mode = FogMode::Off;
  BuildHall(s, *room.root);

  SceneObject& sun = s.CreateObject("Sun", room.root);
  sun.SetLocalRotation(LookRotation(Vec3(-0.35f, -1.f, -0.45f)));
  Light& sunLight = sun.Add<Light>(LightType::Directional);
  sunLight.intensity = 0.55f;

  // The ring the platform turns in stays put; the platform and the cars turn.
  Post(s, room.root, "TurntableRing", Vec3(0.f), kPlatformRadius + 0.18f, 0.1f,
       Looks::Glow("garage-ring", {0.2f, 0.45f, 1.f, 1.f}));
  room.turntable = &s.CreateObject("Turntable", room.root);
  room.turntable->Add<Turntable>();
  room.turntable->SetLocalRotation(AngleAxis(-20.f, Up()));
  Post(s, room.turntable, "Platform", Vec3(0.f), kPlatformRadius, kPlatformHeight,
       Looks::Lit("garage-platform", {0.16f, 0.17f, 0.2f, 1.f}));
  // Spokes on the platform show that it turns.
  for (int i = 0; i < 3; ++i) {
    SceneObject& spoke =
        Box(s, room.turntable, "Spoke", Vec3(0.f, kPlatformHeight + 0.003f, 0.f),
            Vec3(0.08f, 0.006f, kPlatformRadius * 1.9f), Looks::Lit("garage-line", kLineYellow));
    spoke.SetLocalRotation(AngleAxis(60.f * static_cast<float>(i), Up()));
  }

  room.carsRoot = &s.CreateObject("Cars", room.turntable);
  room.carsRoot->SetLocalPosition(Vec3(0.f, kPlatformHeight, 0.f));
  const auto& catalogue = CarCatalogue();
  for (int i = 0; i < kCarCount; ++i)
    room.cars[static_cast<std::size_t>(i)] = &BuildShowroomCar(
        s, *room.carsRoot, "car" + std::to_string(i + 1), catalogue[static_cast<std::size_t>(i)]);

  // The camera stands to the front right, a little above the roofs, and aims below the
  // car's middle so that the car sits above the screen's centre, clear of the mode buttons.
  room.camera = &s.CreateObject("ShowroomCamera");
  const Vec3 eye(6.3f, 2.9f, 8.3f), aim(0.f, 0.5f, 0.f);
  room.camera->SetLocalPosition(eye);
  room.camera->SetLocalRotation(LookRotation(aim - eye));
  Camera& cam = room.camera->Add<Camera>();
  cam.fieldOfView = 36.f;
  cam.nearClip = 0.1f;
  cam.farClip = 100.f;
  cam.clear = CameraClear::Color;
  cam.background = {0.12f, 0.13f, 0.15f, 1.f};
  room.camera->Add<AudioListener>();
  return room;
}

}  // namespace pc
