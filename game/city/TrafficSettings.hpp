#pragma once
// The city's traffic as data (data/city/traffic.json): how many cars drive each lane loop,
// their speeds, how far ahead they look, the mix of cars, vans, trucks and buses with their
// sizes and paints, and the activation that keeps traffic far from the player switched off.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Types.hpp"

namespace pc {

enum class TrafficKind { Car, Van, Truck, Bus };
inline constexpr std::array<std::string_view, 4> kTrafficKindNames{"car", "van", "truck", "bus"};

struct TrafficKindLook {
  TrafficKind kind = TrafficKind::Car;
  float share = 1.f;             // relative weight in the mix
  Vec3 size{1.8f, 1.45f, 4.3f};  // m: width, height, length
  float speedFactor = 1.f;       // of the drawn top speed: heavy vehicles keep slower
  float mass = 1200.f;           // kg, once it is knocked aside (see TrafficKnock)
  std::vector<Color> paints{{0.6f, 0.6f, 0.62f, 1.f}};
};

struct TrafficSettings {
  int carsPerLoop = 4;
  float minSpeed = 9.f, maxSpeed = 13.f;  // m/s, each car's maxSpeed drawn in between
  float hizArtis = 2.f;                   // m/s^2
  float WPradius = 1.5f;                  // m
  float DonusHizi = 3.f;                  // share of the remaining turn per second
  float lookAhead = 4.5f;                 // m of trigger volume ahead of the front bumper
  float hornGap = 20.f;                   // s between two horns of one car, at least
  // A car becomes a dynamic body when a body of at least this mass runs into it at this
  // closing speed or more, and drives on after standing still for restTime.
  float knockMass = 250.f;    // kg
  float knockSpeed = 1.f;     // m/s
  float knockRestTime = 1.f;  // s
  std::vector<TrafficKindLook> kinds{TrafficKindLook{}};
  // Activation: cars whose proxy lies farther than this from the player's car (or the
  // motorbike) are switched off.
  float activationRadius = 120.f;  // m
  std::string activationTag = "BotCarEnable";
  std::string taxiName = "BotCarTaxi";  // the taxi whose leaving its stand switches a car off

  // The kind at a draw `u` in [0, 1] across the shares.
  const TrafficKindLook& KindAt(float u) const;
};

inline constexpr std::string_view kTrafficFile = "city/traffic.json";

// The settings from a parsed file: every field is checked, each bad one appended to
// `problems` naming the file, the entry and the field; a bad file leaves the defaults.
TrafficSettings TrafficSettingsFromJson(const nlohmann::json& doc,
                                        std::vector<std::string>& problems,
                                        std::string_view file = kTrafficFile);
// The settings from content; problems are logged and the defaults used.
TrafficSettings LoadTrafficSettings();

}  // namespace pc
