#pragma once
// A traffic car on a closed loop of route points. Each frame it ramps its speed (up by
// `hizArtis` towards `maxSpeed` while driving, down at kBrakeDeceleration while braking),
// heads for the next point once inside `WPradius` of the current one, steps its object
// straight towards that point and turns it towards it; each physics step it spins its four
// wheel models. The car is moved by setting its object's pose: a kinematic body on it goes
// along, and no force ever acts on it.
//
// Its trigger volume (a trigger collider on the car or below it, whose events reach the
// car's object) decides when it stops. Stop sets `hizEvet` and `tekerYeni`, drive clears
// both; `hizEvet` becomes the braking flag `hiz` at the end of the frame's update, so a
// request acts on the speed from the next frame on. The state is one flag, not a count of
// causes: the last event wins.
//
//   other side's tag   overlap begins            overlap ends
//   "BotCar"           stop                      drive
//   "Oyuncu"           stop                      drive
//   "Player"           horn check, then stop     drive
//   "TrafikDur"        stop                      nothing
//   "TrafikGec"        drive                     nothing
//
// The horn sounds for the patrol car's solid body: the other collider is solid (not a
// trigger) and its object is tagged "Player", at most once every `beklemeSuresi` seconds
// of game time, the first at once. A "Player"-tagged trigger (none today) stops the car
// without a horn.
//
// An overlap that ends because the other side was switched off or destroyed ends as if it
// were left (the engine's exit carries the other's tag). A car switched off and on again
// keeps its route, speed and fields, but drops a stop it was holding: whatever still lies
// in its volume raises its entry again at the next physics step and stops it again, and a
// cause that went away while it was off no longer holds it for ever.
//
// Two traffic cars never hold each other for good, nor drive into each other: a traffic
// car ("BotCar") stops this one only if it lies ahead of this one's centre (along its
// heading) by more than this one lies ahead of its centre; cars of one loop drive the same
// way, so of two that overlap (one switched on where the other stood) the front one drives
// off and the one behind waits until it is clear, and of two that face each other one
// goes first. While such a car is still in the volume, a go volume or another body
// leaving does not drive it on (it would drive into the car ahead): only the last of the
// cars ahead leaving does.
//
// Hold() freezes the rule (no speed, no move, no turn, no wheel spin) while something
// else owns the car's pose: a traffic car knocked aside is a dynamic body until it comes
// to rest (TrafficKnock). Release() lets it ramp up from a standstill again; the stop and
// drive events heard meanwhile still count.
//
// The horn is chosen once, at the start, from `sesler` by a random stream of the run's seed
// and the car's path (not the game's shared stream, whose later draws it would shift).
//
// Bad content is logged once and never crashes: with no route points (or a destroyed
// current point) the car stands; a missing wheel is not spun.
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "game/core/RouteFollower.hpp"

namespace pc {

class AudioSource;

class Waypoints final : public Component {
  RouteFollower route_{.maxSpeed = 20.f, .hizArtis = 2.f, .WPradius = 1.5f, .DonusHizi = 3.f};

 public:
  PC_COMPONENT(Waypoints)
  Waypoints();

  std::vector<Ref<SceneObject>>& waypoints = route_.waypoints;  // the loop, in order
  int32_t& current = route_.current;                            // index headed for
  float& speed = route_.speed;                                  // units per second
  float& maxSpeed = route_.maxSpeed;                            // units per second
  float& hizArtis = route_.hizArtis;                            // units per second squared
  float& WPradius = route_.WPradius;                            // units
  float& DonusHizi = route_.DonusHizi;  // share of the remaining turn per second
  bool hiz = false;                     // braking (used by the speed update)
  bool hizEvet = false;                 // braking requested; copied into hiz each frame
  bool tekerYeni = false;               // true: the wheels stand
  Ref<SceneObject> teker1, teker2, teker3, teker4;
  float tekerSec = 0.f;         // 0: wheels spin about their own right axis, else their up axis
  std::vector<ClipPtr> sesler;  // horns to choose from
  float beklemeSuresi = 20.f;   // seconds of game time between two horns, at least

  static constexpr float kBrakeDeceleration = 25.f;  // units per second squared
  static constexpr float kWheelSpin = 250.f;         // degrees per second
  static constexpr float kArabaHareketEtSpeed = 8.f;

  // Halts the car where it stands until maxSpeed is raised again.
  void ArabayiDurdur();
  // Sets maxSpeed to 8.
  void ArabaHareketEt();
  void TekeriDurdur();     // tekerYeni = true
  void TekeriHareketEt();  // tekerYeni = false

  void Hold();
  void Release();
  bool held() const { return held_; }

  const ClipPtr& secilenSes() const { return secilenSes_; }
  double sonCalmaZamani() const { return sonCalmaZamani_; }
  int hornsSounded() const { return hornsSounded_; }

  void OnTriggerEnter(const TriggerEvent& e) override;
  void OnTriggerExit(const TriggerEvent& e) override;
  void Inspect(Inspection& out) const override;

 protected:
  void OnEnable() override;
  void OnStart() override;
  void OnFrame() override;
  void OnFixedStep() override;

 private:
  void Stop();
  void Drive();
  bool Ahead(const SceneObject& other) const;
  bool CarAhead();  // a traffic car that holds this one is still in its volume
  void CalSes();
  void CheckContent();

  Ref<AudioSource> hornSource_;
  ClipPtr secilenSes_;
  double sonCalmaZamani_ = 0.0;  // game time of the last horn
  int hornsSounded_ = 0;
  bool started_ = false;
  bool held_ = false;
  std::vector<Ref<SceneObject>> carsAhead_;  // traffic cars in the volume that hold this one
  bool warnedRoute_ = false;
};

}  // namespace pc
