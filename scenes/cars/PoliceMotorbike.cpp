#include "scenes/cars/PoliceMotorbike.hpp"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/ClipLibrary.hpp"
#include "engine/audio/ImpactSound.hpp"
#include "engine/core/Content.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Primitives.hpp"
#include "engine/vehicle/ChaseCamera.hpp"
#include "engine/vehicle/MotorbikeController.hpp"
#include "engine/vehicle/PoliceLights.hpp"
#include "game/core/Tags.hpp"
#include "game/dispatch/onfoot/ArabaCrash.hpp"
#include "game/vehicle/CrashRumble.hpp"
#include "game/vehicle/DriverSounds.hpp"
#include "game/vehicle/EngineSound.hpp"
#include "game/vehicle/MotorScript.hpp"
#include "game/vehicle/PlayerCarInput.hpp"
#include "scenes/cars/CarRain.hpp"
#include "scenes/cars/PatrolCars.hpp"
#include "scenes/kit/Props.hpp"

namespace pc {
namespace {

using kit::Box;
using kit::Looks;
using kit::Marker;

constexpr const char* kTuningFile = "cars/motorbike.json";

// A lamp: an empty object carrying the light, with its glowing box below it (a box's
// children would take its scale).
SceneObject& Lamp(Scene& s, SceneObject& parent, const char* name, const Vec3& at, const Vec3& size,
                  const MaterialPtr& glow, Color light, float range, const char* tag = nullptr) {
  SceneObject& o = Marker(s, &parent, name, at);
  if (tag) o.SetTag(tag);
  Box(s, &o, "Glow", Vec3(0.f), size, glow);
  Light& l = o.Add<Light>(LightType::Point);
  l.color = light;
  l.range = range;
  return o;
}

SceneObject& Beam(Scene& s, SceneObject& parent, const char* name, const Vec3& at, float pitch,
                  float range, float angle, float intensity) {
  SceneObject& o = Marker(s, &parent, name, at);
  o.SetLocalRotation(Euler(pitch, 0.f, 0.f));
  Light& l = o.Add<Light>(LightType::Spot);
  l.color = {1.f, 0.95f, 0.85f, 1.f};
  l.intensity = intensity;
  l.range = range;
  l.spotAngle = angle;
  return o;
}

// The officer astride: legs along the tank, hands on the bars, helmet on.
SceneObject& BuildRider(Scene& s, SceneObject& body) {
  const MaterialPtr cloth = Looks::Lit("officer-shirt", {0.12f, 0.18f, 0.38f, 1.f});
  const MaterialPtr dark = Looks::Lit("officer-trousers", {0.08f, 0.09f, 0.14f, 1.f});
  const MaterialPtr skin = Looks::Lit("officer-skin", {0.85f, 0.66f, 0.52f, 1.f});
  const MaterialPtr helmet = Looks::Lit("officer-helmet", {0.95f, 0.95f, 0.97f, 1.f});
  SceneObject& rider = Marker(s, &body, "Rider", Vec3(0.f));
  rider.SetTag(tags::kMotorIc);
  for (float x : {-0.2f, 0.2f}) {
    Box(s, &rider, x < 0.f ? "LeftThigh" : "RightThigh", {x, 0.98f, -0.12f}, {0.14f, 0.14f, 0.46f},
        dark);
    Box(s, &rider, x < 0.f ? "LeftShin" : "RightShin", {x * 1.1f, 0.68f, 0.08f},
        {0.12f, 0.5f, 0.13f}, dark);
    Box(s, &rider, x < 0.f ? "LeftArm" : "RightArm", {x * 1.25f, 1.3f, 0.18f}, {0.1f, 0.1f, 0.5f},
        cloth);
  }
  Box(s, &rider, "Torso", {0.f, 1.35f, -0.25f}, {0.44f, 0.6f, 0.26f}, cloth);
  SceneObject& head = Marker(s, &rider, "Head", {0.f, 1.8f, -0.2f});
  head.SetLocalScale(Vec3(0.27f, 0.29f, 0.3f));
  head.Add<MeshRenderer>(Primitives::Sphere(), helmet);
  Box(s, &rider, "Visor", {0.f, 1.79f, -0.06f}, {0.2f, 0.08f, 0.03f},
      Looks::Glass("car-glass", {0.12f, 0.16f, 0.22f, 0.6f}));
  Box(s, &rider, "Neck", {0.f, 1.66f, -0.22f}, {0.12f, 0.08f, 0.12f}, skin);
  return rider;
}

}  // namespace

MotorbikeSettings MotorbikeTuning() {
  MotorbikeSettings s;
  if (auto j = LoadContentJson(kTuningFile)) {
    std::string error;
    if (!MotorbikeSettingsFromJson(*j, s, error))
      log::Errorf("{}: the motorbike's tuning is not valid: {}; using the built-in tuning",
                  kTuningFile, error);
  }
  return s;
}

PoliceMotorbike BuildRideableMotorbike(Scene& scene, SceneObject* parent, const Vec3& position,
                                       float headingDegrees) {
  const MaterialPtr paint = Looks::Lit("car-paint", {1.f, 1.f, 1.f, 1.f});
  const MaterialPtr trim = Looks::Lit("car-trim", {0.08f, 0.08f, 0.09f, 1.f});
  const MaterialPtr tyre = Looks::Lit("car-tyre", {0.1f, 0.1f, 0.1f, 1.f});
  const MaterialPtr glass = Looks::Glass("car-glass", {0.12f, 0.16f, 0.22f, 0.6f});
  const MaterialPtr red = Looks::Glow("lamp-red", {1.f, 0.1f, 0.08f, 1.f});
  const MaterialPtr blue = Looks::Glow("lamp-blue", {0.15f, 0.35f, 1.f, 1.f});
  const MaterialPtr white = Looks::Glow("lamp-white", {1.f, 0.97f, 0.88f, 1.f});
  const MaterialPtr amber = Looks::Glow("lamp-amber", {1.f, 0.6f, 0.05f, 1.f});
  PoliceMotorbike out;

  // Origin on the ground between the wheels, +Z forward.
  SceneObject& motor = scene.CreateObject("motor", parent);
  out.root = &motor;
  motor.SetTag(tags::kPlayer);
  motor.SetPositionAndRotation(position, AngleAxis(headingDegrees, Up()));
  // Clear of the road by 0.3 m: the wheels carry it.
  motor.Add<BoxCollider>(Vec3(0.7f, 1.0f, 2.1f), Vec3(0.f, 0.8f, 0.f));
  MotorbikeController& ctl = motor.Add<MotorbikeController>();
  ctl.settings = MotorbikeTuning();
  MountWheelsForGroundOrigin(ctl.settings);
  out.controller = &ctl;
  Rigidbody& body = motor.Add<Rigidbody>(ctl.settings.ride.mass);
  body.SetInterpolation(Interpolation::Interpolate);
  body.SetCollisionDetection(CollisionDetection::Continuous);
  body.SetKinematic(true);  // on its stand until ridden
  motor.Add<ArabaCrash>();
  BuildCarRain(scene, motor);

  SceneObject& model = Marker(scene, &motor, "Body", Vec3(0.f));
  ctl.leanVisual = &model;
  const Color white1{0.95f, 0.95f, 0.97f, 1.f};
  const Color stripe{0.05f, 0.15f, 0.55f, 1.f};
  const float radius = ctl.settings.ride.wheelRadius;
  for (const WheelSettings& w : ctl.settings.ride.wheels) {
    SceneObject& pivot = Marker(scene, &model, w.steered ? "WheelFront" : "WheelRear",
                                {0.f, radius, w.connection.z});
    // An upright cylinder laid on its side, centred on the pivot: the axle along X.
    SceneObject& t = kit::Post(scene, &pivot, "Tyre", Vec3(0.f), radius, 0.12f, tyre);
    t.SetLocalPosition({0.06f, 0.f, 0.f});
    t.SetLocalRotation(AngleAxis(90.f, Forward()));
    ctl.wheelVisuals.emplace_back(&pivot);
  }
  Box(scene, &model, "Frame", {0.f, 0.62f, 0.f}, {0.3f, 0.32f, 1.2f}, paint, kit::Solid::None,
      white1);
  Box(scene, &model, "Tank", {0.f, 0.86f, 0.2f}, {0.36f, 0.2f, 0.5f}, paint, kit::Solid::None,
      stripe);
  Box(scene, &model, "Seat", {0.f, 0.86f, -0.3f}, {0.3f, 0.1f, 0.6f}, trim);
  Box(scene, &model, "Fairing", {0.f, 0.95f, 0.62f}, {0.5f, 0.4f, 0.2f}, paint, kit::Solid::None,
      white1);
  Box(scene, &model, "Windscreen", {0.f, 1.25f, 0.6f}, {0.42f, 0.25f, 0.03f}, glass);
  Box(scene, &model, "Handlebar", {0.f, 1.08f, 0.48f}, {0.7f, 0.04f, 0.04f}, trim);
  Box(scene, &model, "Headlight", {0.f, 0.95f, 0.725f}, {0.16f, 0.1f, 0.02f}, glass);
  Box(scene, &model, "Panniers", {0.f, 0.7f, -0.55f}, {0.62f, 0.3f, 0.45f}, paint, kit::Solid::None,
      white1);

  // The police lamps, worked by the flasher.
  PoliceLights& flasher = motor.Add<PoliceLights>();
  flasher.redLamps = {&Lamp(scene, model, "LampRed", {-0.22f, 1.0f, -0.75f}, Vec3(0.08f), red,
                            {1.f, 0.1f, 0.08f, 1.f}, 6.f)};
  flasher.blueLamps = {&Lamp(scene, model, "LampBlue", {0.22f, 1.0f, -0.75f}, Vec3(0.08f), blue,
                             {0.2f, 0.35f, 1.f, 1.f}, 6.f)};

  // The indicators: amber, rear on the panniers and front on the fairing.
  const Color amberLight{1.f, 0.6f, 0.05f, 1.f};
  const Vec3 signal{0.07f, 0.05f, 0.05f};
  Lamp(scene, model, "SinyalSol", {-0.34f, 0.78f, -0.78f}, signal, amber, amberLight, 2.f,
       tags::kSinyalLeft);
  Lamp(scene, model, "SinyalSag", {0.34f, 0.78f, -0.78f}, signal, amber, amberLight, 2.f,
       tags::kSinyalRight);
  Lamp(scene, model, "SinyalOnSol", {-0.27f, 0.98f, 0.73f}, signal, amber, amberLight, 2.f,
       tags::kSinyalFrontLeft);
  Lamp(scene, model, "SinyalOnSag", {0.27f, 0.98f, 0.73f}, signal, amber, amberLight, 2.f,
       tags::kSinyalFrontRight);

  // The headlights: the group, the dipped and the main beam, the lit lens and the spots
  // under the fairing that the main beam adds.
  SceneObject& lights = Marker(scene, &model, "Lights", Vec3(0.f));
  Beam(scene, lights, "FarLow", {0.f, 0.95f, 0.76f}, 9.f, 18.f, 70.f, 1.4f);
  Beam(scene, lights, "FarHigh", {0.f, 0.97f, 0.76f}, 2.f, 45.f, 40.f, 2.2f);
  Box(scene, &lights, "ExtraFar1", {0.f, 0.95f, 0.737f}, {0.15f, 0.09f, 0.01f}, white);
  SceneObject& extra2 = Marker(scene, &lights, "ExtraFar2", Vec3(0.f));
  for (float x : {-0.16f, 0.16f})
    Box(scene, &extra2, x < 0.f ? "SpotL" : "SpotR", {x, 0.74f, 0.72f}, {0.07f, 0.07f, 0.02f},
        white);
  MotorScript& panel = motor.Add<MotorScript>();
  out.panel = &panel;
  panel.bikeControlScript = &ctl;
  panel.Lights = &lights;
  panel.farLowObject = lights.FindChild("FarLow");
  panel.farHighObject = lights.FindChild("FarHigh");
  panel.extraFar1Object = lights.FindChild("ExtraFar1");
  panel.extraFar2Object = &extra2;
  panel.sirenSounds = {ClipLibrary::Get("siren1"), ClipLibrary::Get("siren2"),
                       ClipLibrary::Get("siren3")};
  panel.leftSignalSound = ClipLibrary::Get("indicator");
  panel.rightSignalSound = ClipLibrary::Get("indicator");

  out.rider = &BuildRider(scene, model);

  // Sounds: the sirens and the ticks on sources of their own, crashes on a third.
  SceneObject& sirenAt = Marker(scene, &motor, "SirenSource", {0.f, 1.f, 0.3f});
  AudioSource& siren = sirenAt.Add<AudioSource>();
  siren.playOnAwake = false;
  siren.loop = true;
  siren.spatialBlend = 1.f;
  siren.minDistance = 8.f;
  panel.audioSource = &siren;
  SceneObject& tickAt = Marker(scene, &motor, "TickSource", {0.f, 1.f, 0.4f});
  AudioSource& tick = tickAt.Add<AudioSource>();
  tick.playOnAwake = false;
  tick.spatialBlend = 1.f;
  tick.minDistance = 8.f;
  panel.signalAudioSource = &tick;
  SceneObject& fx = Marker(scene, &motor, "MotorSounds", {0.f, 0.8f, 0.4f});
  AudioSource& fxSource = fx.Add<AudioSource>();
  fxSource.playOnAwake = false;
  fxSource.spatialBlend = 1.f;
  fxSource.minDistance = 8.f;
  ImpactSound& impact = motor.Add<ImpactSound>();
  impact.clip = ClipLibrary::Get("crash");
  impact.source = &fxSource;

  // The engine hum, pitched by the bike's own speed and throttle as a car's is by its own.
  SceneObject& engineAt = Marker(scene, &motor, "Engine", {0.f, 0.5f, 0.3f});
  AudioSource& hum = engineAt.Add<AudioSource>(ClipLibrary::Get("engine"));
  hum.loop = true;
  hum.playOnAwake = true;
  hum.spatialBlend = 1.f;
  hum.minDistance = 6.f;  // full volume at the bike's chase camera
  EngineSound& engineSound = engineAt.Add<EngineSound>();
  engineSound.bike = &ctl;
  engineSound.source = &hum;

  // Closer and lower than the cars' rig: the bike is small on the screen otherwise.
  SceneObject& cam = Marker(scene, &motor, "MotorCamera", {0.f, 1.9f, -4.8f});
  ChaseCamera& rig = cam.Add<ChaseCamera>();
  rig.target = &motor;
  rig.distance = 4.8f;
  rig.height = 1.9f;
  rig.lookHeight = 1.1f;
  cam.Add<Camera>();
  out.listener = &cam.Add<AudioListener>();
  out.camera = &cam;
  cam.SetActive(false);

  SceneObject& driver = Marker(scene, &motor, "MotorDriver", Vec3(0.f));
  PlayerCarInput& input = driver.Add<PlayerCarInput>();
  input.bike = &ctl;
  out.driver = &driver;
  out.input = &input;
  // The starter on getting on and the horn (the "horn" control), on the crash source, only
  // while ridden: they ride on the object that is on while the officer is on the bike.
  DriverSounds& riderSounds = driver.Add<DriverSounds>();
  riderSounds.source = &fxSource;
  riderSounds.engineStart = ClipLibrary::Get("engine_start");
  riderSounds.horn = ClipLibrary::Get("horn2");
  // The controller's jolt on rams and crashes while ridden. The car's thresholds are for
  // about 1,400 kg; the same jolt for the same change of speed on the bike's lighter body.
  CrashRumble& rumble = motor.Add<CrashRumble>();
  rumble.driver = &driver;
  const float massShare = ctl.settings.ride.mass / 1400.f;
  rumble.minImpulse *= massShare;
  rumble.fullImpulse *= massShare;
  driver.SetActive(false);

  Marker(scene, &motor, "Teleport", {-1.3f, 0.f, 0.f}).SetTag(tags::kMotorTeleport);
  return out;
}

SceneObject& BuildPoliceMotorbike(Scene& scene, SceneObject* parent, const Vec3& position,
                                  float headingDegrees) {
  return *BuildRideableMotorbike(scene, parent, position, headingDegrees).root;
}

}  // namespace pc
