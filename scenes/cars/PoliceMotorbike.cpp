// The police motorbike: a model on a kinematic body. It stands where the scene manager puts
// it (a spawn point) and pushes what drives into it without being pushed.
#include <string>

#include "engine/core/Math.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Light.hpp"
#include "scenes/cars/PatrolCars.hpp"
#include "scenes/kit/Props.hpp"

namespace pc {

SceneObject& BuildPoliceMotorbike(Scene& scene, SceneObject* parent, const Vec3& position,
                                  float headingDegrees) {
  using kit::Box;
  using kit::Looks;
  const MaterialPtr paint = Looks::Lit("car-paint", {1.f, 1.f, 1.f, 1.f});
  const MaterialPtr trim = Looks::Lit("car-trim", {0.08f, 0.08f, 0.09f, 1.f});
  const MaterialPtr tyre = Looks::Lit("car-tyre", {0.1f, 0.1f, 0.1f, 1.f});
  const MaterialPtr glass = Looks::Glass("car-glass", {0.12f, 0.16f, 0.22f, 0.6f});
  const MaterialPtr red = Looks::Glow("lamp-red", {1.f, 0.1f, 0.08f, 1.f});
  const MaterialPtr blue = Looks::Glow("lamp-blue", {0.15f, 0.35f, 1.f, 1.f});
  const MaterialPtr white = Looks::Glow("lamp-white", {1.f, 0.97f, 0.88f, 1.f});

  // Origin on the ground between the wheels, +Z forward.
  SceneObject& motor = scene.CreateObject("motor", parent);
  motor.SetPositionAndRotation(position, AngleAxis(headingDegrees, Up()));
  motor.Add<BoxCollider>(Vec3(0.7f, 1.2f, 2.1f), Vec3(0.f, 0.6f, 0.f));
  Rigidbody& body = motor.Add<Rigidbody>(250.f);
  body.SetKinematic(true);

  const Color white1{0.95f, 0.95f, 0.97f, 1.f};
  const Color stripe{0.05f, 0.15f, 0.55f, 1.f};
  for (float z : {0.72f, -0.72f}) {
    SceneObject& w = kit::Post(scene, &motor, z > 0.f ? "WheelFront" : "WheelRear", {0.f, 0.f, 0.f},
                               0.32f, 0.12f, tyre);
    w.SetLocalPosition({0.f, 0.32f, z});
    w.SetLocalRotation(AngleAxis(90.f, Forward()));
  }
  Box(scene, &motor, "Frame", {0.f, 0.62f, 0.f}, {0.3f, 0.32f, 1.2f}, paint, kit::Solid::None,
      white1);
  Box(scene, &motor, "Tank", {0.f, 0.86f, 0.2f}, {0.36f, 0.2f, 0.5f}, paint, kit::Solid::None,
      stripe);
  Box(scene, &motor, "Seat", {0.f, 0.86f, -0.3f}, {0.3f, 0.1f, 0.6f}, trim);
  Box(scene, &motor, "Fairing", {0.f, 0.95f, 0.62f}, {0.5f, 0.4f, 0.2f}, paint, kit::Solid::None,
      white1);
  Box(scene, &motor, "Windscreen", {0.f, 1.25f, 0.6f}, {0.42f, 0.25f, 0.03f}, glass);
  Box(scene, &motor, "Handlebar", {0.f, 1.08f, 0.48f}, {0.7f, 0.04f, 0.04f}, trim);
  Box(scene, &motor, "Headlight", {0.f, 0.95f, 0.73f}, {0.16f, 0.1f, 0.02f}, white);
  Box(scene, &motor, "Panniers", {0.f, 0.7f, -0.55f}, {0.62f, 0.3f, 0.45f}, paint, kit::Solid::None,
      white1);
  SceneObject& redLamp =
      Box(scene, &motor, "LampRed", {-0.22f, 1.0f, -0.75f}, {0.08f, 0.08f, 0.08f}, red);
  SceneObject& blueLamp =
      Box(scene, &motor, "LampBlue", {0.22f, 1.0f, -0.75f}, {0.08f, 0.08f, 0.08f}, blue);
  for (SceneObject* lamp : {&redLamp, &blueLamp}) {
    Light& l = lamp->Add<Light>(LightType::Point);
    l.color = lamp == &redLamp ? Color{1.f, 0.1f, 0.08f, 1.f} : Color{0.2f, 0.35f, 1.f, 1.f};
    l.range = 5.f;
  }
  return motor;
}

}  // namespace pc
