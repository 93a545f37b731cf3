#pragma once
// The suspects' looks as data (data/suspects/suspects.json): the outfits of the suspects on
// foot (men and women) and the suspect cars' and trucks' sizes, paints, top speeds and
// drivers.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Types.hpp"

namespace pc {

struct SuspectLook {
  Color top, legs, skin;
};

struct SuspectOutfit {
  bool woman = false;
  SuspectLook look;
};

// Who drives a suspect vehicle: the loop of the lanes (AICarController), or the navigation
// mesh, fleeing the police car that comes within its detection range (CriminalCarAI).
enum class SuspectDriver : uint8_t { Route, Flee };

struct SuspectVehicleLook {
  Vec3 size;  // m: width, height, length (longer than 6 m: a truck)
  Color body;
  float speed;  // m/s: the route's speed, or the escape speed of a fleeing driver
  SuspectDriver driver = SuspectDriver::Route;
  // A fleeing driver only: the police car's distance below which it flees (m) and the speed
  // it drives at otherwise (m/s, below `speed`).
  float detectionRange = 30.f;
  float cruiseSpeed = 6.f;
};

struct SuspectLooks {
  // Never empty: a file that cannot be read leaves one plain entry in each list (logged).
  std::vector<SuspectOutfit> onFoot;  // at least one man and one woman
  std::vector<SuspectVehicleLook> cars, trucks;

  // Outfit i mod their count, men and women alike.
  const SuspectLook& At(std::size_t i) const;
  // The men's (or the women's) outfits in the file's order.
  std::vector<SuspectLook> Of(bool women) const;
};

inline constexpr std::string_view kSuspectLooksFile = "suspects/suspects.json";

// The looks from a parsed file: every field is checked and each bad one appended to
// `problems` naming the file, the entry and the field; a list with a bad entry (or without
// a man and a woman among the outfits) keeps the plain stand-ins.
SuspectLooks SuspectLooksFromJson(const nlohmann::json& doc, std::vector<std::string>& problems,
                                  std::string_view file = kSuspectLooksFile);
// The looks from content, read once; problems are logged.
const SuspectLooks& SuspectLooksData();

}  // namespace pc
