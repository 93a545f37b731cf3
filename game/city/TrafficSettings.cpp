/*
 * Turns the traffic JSON into settings and picks a vehicle kind from a weighted draw. The loader
 * hands the parsed content to the parser, which fills a working copy field by field and goes on
 * past a bad one, so one run can report several problems. The copy is returned only if the checker
 * ends without a problem; otherwise untouched defaults are, never a mix of both.
 */
#include "game/city/TrafficSettings.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Content.hpp"
#include "engine/core/Log.hpp"
#include "game/core/ContentFields.hpp"
#include "game/core/Tags.hpp"

namespace pc {

// Scales the draw to the sum of the shares, then takes off each share until the rest falls within
// one. With shares 3 and 1, u = 0.8 gives 3.2: past the first, 0.2 is left, so the second is
// chosen.
const TrafficKindLook& TrafficSettings::KindAt(float u) const {
  float total = 0.f;
  for (const TrafficKindLook& k : kinds) total += k.share;
  float at = u * total;
  for (const TrafficKindLook& k : kinds) {
    if (at < k.share) return k;
    at -= k.share;
  }
  // Reached at u = 1, or when rounding leaves a remainder; the list must not be empty.
  return kinds.back();
}

TrafficSettings TrafficSettingsFromJson(const nlohmann::json& doc,
                                        std::vector<std::string>& problems, std::string_view file) {
  TrafficSettings defaults;
  TrafficSettings s;
  ContentFields f(file, problems);
  if (!doc.is_object()) {
    f.Fail("", "it must be an object with 'loops', 'cars', 'kinds' and 'activation'");
    return defaults;
  }
  if (const nlohmann::json* loops = f.Object(doc, "", "loops"))
    f.Int(*loops, "loops", "carsPerLoop", 0, 12, s.carsPerLoop);
  if (const nlohmann::json* cars = f.Object(doc, "", "cars")) {
    f.Float(*cars, "cars", "minSpeed", 1.f, 40.f, s.minSpeed);
    f.Float(*cars, "cars", "maxSpeed", 1.f, 40.f, s.maxSpeed);
    f.Float(*cars, "cars", "hizArtis", 0.1f, 20.f, s.hizArtis);
    f.Float(*cars, "cars", "WPradius", 0.1f, 10.f, s.WPradius);
    f.Float(*cars, "cars", "DonusHizi", 0.1f, 50.f, s.DonusHizi);
    f.Float(*cars, "cars", "lookAhead", 0.5f, 30.f, s.lookAhead);
    f.Float(*cars, "cars", "beklemeSuresi", 0.f, 600.f, s.hornGap);
    f.Float(*cars, "cars", "knockMass", 1.f, 100000.f, s.knockMass, true);
    f.Float(*cars, "cars", "knockSpeed", 0.f, 50.f, s.knockSpeed, true);
    f.Float(*cars, "cars", "knockRestTime", 0.1f, 60.f, s.knockRestTime, true);
    // The ranges above test each speed alone; this tests the pair, and equal speeds pass.
    if (s.minSpeed > s.maxSpeed) f.Fail("cars", "'minSpeed' is above 'maxSpeed'");
  }
  if (const nlohmann::json* list = f.List(doc, "", "kinds", 1, 16)) {
    // Built apart because s.kinds already holds a default entry, which appending would keep in the
    // mix.
    std::vector<TrafficKindLook> kinds;
    for (std::size_t i = 0; i < list->size(); ++i) {
      const nlohmann::json& e = (*list)[i];
      const std::string entry = fmt::format("kind {}", i + 1);
      TrafficKindLook k;
      int kind = 0;
      // The word's index is cast to the enum, so this list must keep the order of TrafficKind:
      // "truck" is 2.
      f.Word(e, entry, "kind", {"car", "van", "truck", "bus"}, kind);
      k.kind = static_cast<TrafficKind>(kind);
      f.Float(e, entry, "share", 0.f, 100.f, k.share);
      f.Vec(e, entry, "size", 0.5f, 20.f, k.size);
      f.Float(e, entry, "speedFactor", 0.1f, 1.f, k.speedFactor);
      f.Float(e, entry, "mass", 50.f, 100000.f, k.mass, true);
      if (const nlohmann::json* paints = f.List(e, entry, "paints", 1, 32)) {
        k.paints.clear();
        for (std::size_t p = 0; p < paints->size(); ++p) {
          Color c{0.5f, 0.5f, 0.5f, 1.f};
          // The checker looks a field up by name, so the bare array element is wrapped in an
          // object.
          f.Colour(nlohmann::json{{"paint", (*paints)[p]}},
                   fmt::format("{} paint {}", entry, p + 1), "paint", c);
          k.paints.push_back(c);
        }
      }
      kinds.push_back(k);
    }
    float total = 0.f;
    for (const TrafficKindLook& k : kinds) total += k.share;
    // Single shares may be 0, but with a total of 0 KindAt would return the last kind for every
    // draw.
    if (!(total > 0.f)) f.Fail("kinds", "the shares add up to nothing");
    s.kinds = std::move(kinds);
  }
  if (const nlohmann::json* a = f.Object(doc, "", "activation")) {
    f.Float(*a, "activation", "radius", 10.f, 2000.f, s.activationRadius);
    f.Text(*a, "activation", "tag", 64, s.activationTag);
    f.Text(*a, "activation", "taxi", 64, s.taxiName);
    // The components react to these exact names; the content names them so that a reader
    // sees what the scene holds, and a typo is caught here rather than as dead traffic.
    if (s.activationTag != tags::kBotCarEnable)
      f.Fail("activation", fmt::format("'tag' must be \"{}\"", tags::kBotCarEnable));
    if (s.taxiName != tags::kBotCarTaxi)
      f.Fail("activation", fmt::format("'taxi' must be \"{}\"", tags::kBotCarTaxi));
  }
  return f.ok() ? s : defaults;
}

TrafficSettings LoadTrafficSettings() {
  auto j = LoadContentJson(std::string(kTrafficFile));
  if (!j) return {};  // the loader said why
  std::vector<std::string> problems;
  TrafficSettings s = TrafficSettingsFromJson(*j, problems);
  // The parser has already chosen the defaults by now; this only reports why.
  for (const std::string& p : problems) log::Errorf("{}; using the built-in traffic", p);
  return s;
}

}  // namespace pc
