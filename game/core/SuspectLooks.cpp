#include "game/core/SuspectLooks.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Content.hpp"
#include "engine/core/Log.hpp"
#include "game/core/ContentFields.hpp"

namespace pc {
namespace {

// What stands in for a list that cannot be read: plain grey clothes, a grey car and truck.
SuspectLooks StandIns() {
  const Color grey{0.5f, 0.5f, 0.5f, 1.f}, skin{0.8f, 0.6f, 0.45f, 1.f};
  SuspectLooks l;
  l.onFoot = {{false, {grey, grey, skin}}, {true, {grey, grey, skin}}};
  l.cars = {{{1.9f, 1.4f, 4.5f}, grey, 13.f}};
  l.trucks = {{{2.5f, 3.2f, 8.f}, grey, 10.f}};
  return l;
}

// "driver": "route" (the default) or "flee"; a fleeing driver may set "detectionRange" and
// "cruiseSpeed", which mean nothing to a route driver.
// `entryStart`: the problem count before the entry's first field, so that the speeds are
// only compared once both were read.
void ReadDriver(ContentFields& f, const nlohmann::json& e, const std::string& entry,
                std::size_t entryStart, SuspectVehicleLook& v) {
  int driver = 0;
  f.Word(e, entry, "driver", {"route", "flee"}, driver, true);
  v.driver = driver == 1 ? SuspectDriver::Flee : SuspectDriver::Route;
  const bool range = f.Float(e, entry, "detectionRange", 1.f, 500.f, v.detectionRange, true);
  const bool cruise = f.Float(e, entry, "cruiseSpeed", 0.f, 60.f, v.cruiseSpeed, true);
  if (f.problemCount() != entryStart) return;
  if (v.driver == SuspectDriver::Route && (range || cruise))
    f.Fail(entry,
           "'detectionRange' and 'cruiseSpeed' are for a fleeing driver (\"driver\": "
           "\"flee\") only");
  else if (v.driver == SuspectDriver::Flee && !(v.cruiseSpeed < v.speed))
    f.Fail(entry, "'cruiseSpeed' must be below 'speed', the escape speed");
}

// Gathers the entries in a local list and moves them to `out` only if all are good, so one bad
// entry leaves the caller's existing list whole. Reading goes on after a bad entry, which lets one
// run report the problems of the later ones too.
bool ReadVehicles(ContentFields& f, const nlohmann::json& doc, const char* key, bool trucks,
                  std::vector<SuspectVehicleLook>& out) {
  const nlohmann::json* list = f.List(doc, "", key, 1, 16);
  if (!list) return false;
  // Taken after the list itself was found, so problems from a list read earlier do not reject this
  // one.
  const std::size_t before = f.problemCount();
  std::vector<SuspectVehicleLook> read;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const nlohmann::json& e = (*list)[i];
    const std::string entry = fmt::format("{} {}", trucks ? "truck" : "car", i + 1);
    SuspectVehicleLook v{};
    const std::size_t entryStart = f.problemCount();
    f.Vec(e, entry, "size", 0.5f, 30.f, v.size);
    f.Colour(e, entry, "body", v.body);
    f.Float(e, entry, "speed", 1.f, 60.f, v.speed);
    ReadDriver(f, e, entry, entryStart, v);
    // The length rule is checked only while the list has no problem so far, since a size that
    // failed to read would be compared by its default. A length of exactly 6 counts as a car: 6 >
    // 6 is false, which passes in "cars" and fails in "trucks".
    if (f.problemCount() == before && (v.size.z > 6.f) != trucks)
      f.Fail(entry,
             trucks ? "'size': a truck is longer than 6 m" : "'size': a car is 6 m long at most");
    read.push_back(v);
  }
  if (f.problemCount() != before) return false;
  out = std::move(read);
  return true;
}

}  // namespace

const SuspectLook& SuspectLooks::At(std::size_t i) const {
  // Needs a non-empty `onFoot`, as a remainder by zero is undefined. With 3 outfits, i = 7 gives 7
  // % 3 = 1, the second outfit.
  return onFoot[i % onFoot.size()].look;
}

std::vector<SuspectLook> SuspectLooks::Of(bool women) const {
  std::vector<SuspectLook> out;
  for (const SuspectOutfit& o : onFoot)
    if (o.woman == women) out.push_back(o.look);
  return out;
}

SuspectLooks SuspectLooksFromJson(const nlohmann::json& doc, std::vector<std::string>& problems,
                                  std::string_view file) {
  // Filled before any check, so the early return below and a rejected list both leave usable
  // entries.
  SuspectLooks l = StandIns();
  ContentFields f(file, problems);
  if (!doc.is_object()) {
    f.Fail("", "it must be an object with 'onFoot', 'cars' and 'trucks'");
    return l;
  }
  if (const nlohmann::json* list = f.List(doc, "", "onFoot", 2, 64)) {
    const std::size_t before = f.problemCount();
    std::vector<SuspectOutfit> read;
    bool man = false, woman = false;
    for (std::size_t i = 0; i < list->size(); ++i) {
      const nlohmann::json& e = (*list)[i];
      const std::string entry = fmt::format("outfit {}", i + 1);
      SuspectOutfit o;
      int sex = 0;
      f.Word(e, entry, "sex", {"man", "woman"}, sex);
      o.woman = sex == 1;
      f.Colour(e, entry, "top", o.look.top);
      f.Colour(e, entry, "legs", o.look.legs);
      f.Colour(e, entry, "skin", o.look.skin);
      (o.woman ? woman : man) = true;
      read.push_back(o);
    }
    if (f.problemCount() == before && !(man && woman))
      f.Fail("", "'onFoot' must hold a man's and a woman's outfit");
    if (f.problemCount() == before) l.onFoot = std::move(read);
  }
  ReadVehicles(f, doc, "cars", false, l.cars);
  ReadVehicles(f, doc, "trucks", true, l.trucks);
  return l;
}

const SuspectLooks& SuspectLooksData() {
  // A function-local static is initialised once, on the first call, so the file is read then and
  // later changes to it are not seen while the program runs.
  static const SuspectLooks looks = [] {
    auto j = LoadContentJson(std::filesystem::path(kSuspectLooksFile));
    if (!j) return StandIns();  // the loader said why
    std::vector<std::string> problems;
    SuspectLooks l = SuspectLooksFromJson(*j, problems);
    for (const std::string& p : problems) log::Errorf("{}", p);
    return l;
  }();
  return looks;
}

}  // namespace pc
