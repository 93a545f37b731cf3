#include "scenes/cars/PatrolCars.hpp"

#include <string>

#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/ClipLibrary.hpp"
#include "engine/audio/ImpactSound.hpp"
#include "engine/core/Engine.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Camera.hpp"
#include "engine/vehicle/CarController.hpp"
#include "game/core/CarCatalogue.hpp"
#include "game/core/Tags.hpp"
#include "game/dispatch/onfoot/ArabaCrash.hpp"
#include "game/garage/CarUpgrades.hpp"
#include "game/vehicle/CrashRumble.hpp"
#include "game/vehicle/DriverSounds.hpp"
#include "game/vehicle/EngineSound.hpp"
#include "game/vehicle/PlayerCarInput.hpp"
#include "game/vehicle/SmoothFollow.hpp"
#include "game/vehicle/Wheels.hpp"
#include "scenes/cars/CarLook.hpp"
#include "scenes/cars/CarRain.hpp"
#include "scenes/cars/WaterCannon.hpp"
#include "scenes/kit/Props.hpp"

namespace pc {
namespace {

using cars::CarShape;
using kit::Looks;
using kit::Marker;

constexpr int kWaterCamCars = 10;  // cars 1 to 10 carry the water-cannon camera

// The wheel-set choice: set n is the rim "Rim<n>" of every wheel.
void AddWheelSets(Scene& s, SceneObject& car, const CarController& ctl) {
  Wheels& w = car.Add<Wheels>();
  Wheels::WheelSet* sets[] = {&w.wheel0, &w.wheel1, &w.wheel2, &w.wheel3,
                              &w.wheel4, &w.wheel5, &w.wheel6};
  for (const Ref<SceneObject>& wheel : ctl.wheelVisuals)
    for (int i = 0; i < cars::kWheelSets; ++i)
      if (SceneObject* rim = wheel->FindChild("Rim" + std::to_string(i)))
        sets[i]->emplace_back(rim);
  SceneObject& click = s.CreateObject("WheelClick", &car);
  AudioSource& a = click.Add<AudioSource>(ClipLibrary::Get("ui_click"));
  a.playOnAwake = false;
  w.click = &a;
}

// The follow camera's view for this game's cars and screens: 6.5 m behind, the eye 2.3 m
// over the car's origin, looking at a point 0.9 m over it (the roof line of a saloon), so
// that the arrow over the car stays in sight under the interface's top band. The player's
// settings in the store replace distance, height and field of view when it starts.
void FollowCar(SmoothFollow& f, SceneObject& car) {
  f.target = &car;
  f.offset = {0.f, 0.9f, 0.f};
  f.distance = 6.5f;
  f.height = 1.4f;  // over the aim point
}

struct CarParts {
  Rigidbody* body = nullptr;
  CarController* controller = nullptr;
  PlayerCarInput* input = nullptr;
  SceneObject* driver = nullptr;
  SceneObject* camera = nullptr;
  AudioListener* listener = nullptr;
};

SceneObject& BuildCar(Scene& s, SceneObject& parent, int index, const CarEntry& entry,
                      const CarPlacement& at, CarParts& out) {
  SceneObject& car = s.CreateObject(paths::PoliceCarName(index), &parent);
  car.SetTag(tags::kPlayer);
  car.SetPositionAndRotation(at.position, AngleAxis(at.headingDegrees, Up()));
  const CarShape k = CarShape::From(entry.size);

  // The car's own collider: the body and the cabin in one box. Triggers and contacts name
  // this object, which carries the tag.
  car.Add<BoxCollider>(Vec3(k.width, k.roof - k.bottom, k.length),
                       Vec3(0.f, (k.roof + k.bottom) * 0.5f, 0.f));
  Rigidbody& body = car.Add<Rigidbody>(entry.settings.mass);
  body.SetInterpolation(Interpolation::Interpolate);
  body.SetCollisionDetection(CollisionDetection::Continuous);
  CarController& ctl = car.Add<CarController>();
  ctl.settings = entry.settings;
  ApplyStoredUpgrades(s.engine().store(), index, ctl.settings);  // the garage's upgrades
  if (ctl.settings.wheels.empty()) {
    // The tyres' outer faces flush with the body's sides; the axles 0.85 m in from the ends.
    const float axle = k.length * 0.5f - 0.85f;
    ctl.settings.wheels = CarSettings::FourWheels(k.width * 0.5f - 0.12f, axle, -axle, 0.f);
  }
  // On its wheels from the first step: the origin at this car's own height over the road.
  car.SetPosition(at.position + Up() * RestRideHeight(ctl.settings));
  car.Add<ArabaCrash>();

  cars::BuildChassis(s, car, entry, k);
  for (SceneObject* w : cars::BuildWheels(s, car, ctl.settings)) ctl.wheelVisuals.emplace_back(w);
  AddWheelSets(s, car, ctl);
  cars::BuildInterior(s, car, k);
  BuildCarRain(s, car);
  BuildWaterCannon(s, car, {0.f, k.roof + 0.2f, k.cabinZ - k.cabinLength * 0.3f},
                   index < kWaterCamCars);

  SceneObject& cam = Marker(s, &car, "CarCamera", {0.f, 2.3f, -6.5f});
  cam.Add<Camera>();
  FollowCar(cam.Add<SmoothFollow>(), car);
  // The car's ears at the driver's head, apart from the cameras: the view switcher turns
  // the follow camera's whole object off for the interior view, and the car must still be
  // heard from where the player sits.
  AudioListener& listener = Marker(s, &car, "Listener", {0.f, 1.2f, 0.f}).Add<AudioListener>();

  SceneObject& driver = Marker(s, &car, "Driver", {0.f, 0.f, 0.f});
  PlayerCarInput& input = driver.Add<PlayerCarInput>();
  input.car = &ctl;

  SceneObject& engine = Marker(s, &car, "Engine", {0.f, 0.f, k.length * 0.35f});
  AudioSource& hum = engine.Add<AudioSource>(ClipLibrary::Get("engine"));
  hum.loop = true;
  hum.playOnAwake = true;
  hum.spatialBlend = 1.f;
  hum.minDistance = 8.f;  // full volume at the chase camera
  EngineSound& sound = engine.Add<EngineSound>();
  sound.car = &ctl;
  sound.source = &hum;

  // Crashes, the horn and the engine starting: recordings, on a source of their own at
  // pitch 1 (the hum's pitch follows the engine).
  SceneObject& fx = Marker(s, &car, "CarSounds", {0.f, 0.6f, k.length * 0.3f});
  AudioSource& fxSource = fx.Add<AudioSource>();
  fxSource.playOnAwake = false;
  fxSource.spatialBlend = 1.f;
  fxSource.minDistance = 8.f;
  ImpactSound& impact = car.Add<ImpactSound>();
  impact.clip = ClipLibrary::Get("crash");
  impact.source = &fxSource;
  DriverSounds& driverSounds = driver.Add<DriverSounds>();
  driverSounds.source = &fxSource;
  driverSounds.engineStart = ClipLibrary::Get("engine_start");
  driverSounds.horn = ClipLibrary::Get("horn1");

  // The controller's jolt on rams and crashes, while the officer drives.
  car.Add<CrashRumble>().driver = &driver;

  out = {&body, &ctl, &input, &driver, &cam, &listener};
  return car;
}

}  // namespace

int PatrolCarIndex(int storedWhichCar) {
  return storedWhichCar >= 0 && storedWhichCar < kPatrolCarCount ? storedWhichCar : 0;
}

PatrolCars BuildPatrolCars(Scene& scene, int chosenIndex, const CarPlacement& at) {
  PatrolCars out;
  out.chosen = PatrolCarIndex(chosenIndex);
  out.root = &scene.CreateObject(paths::kCars);
  SceneObject& test = scene.CreateObject(paths::kCarsGroup, out.root);
  const std::vector<CarEntry>& catalogue = CarCatalogue();
  for (int i = 0; i < kPatrolCarCount; ++i) {
    // The catalogue always holds every car; a shorter one would leave the rest as the
    // first car's twin rather than missing.
    const CarEntry& entry =
        catalogue[static_cast<std::size_t>(i) < catalogue.size() ? static_cast<std::size_t>(i) : 0];
    CarParts parts;
    SceneObject& car = BuildCar(scene, test, i, entry, at, parts);
    out.cars.push_back(&car);
    if (i == out.chosen) {
      out.car = &car;
      out.body = parts.body;
      out.controller = parts.controller;
      out.input = parts.input;
      out.driver = parts.driver;
      out.camera = parts.camera;
      out.listener = parts.listener;
    } else {
      car.SetActive(false);
    }
  }
  return out;
}

}  // namespace pc
