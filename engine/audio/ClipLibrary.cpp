/*
 * Turns a clip name into a shared clip by way of one compile-time table. A linear search finds the
 * row, which either runs a synthesis function or names a sound file to decode. Get looks in a
 * process-wide cache first and falls through to Generate, which builds a new clip on each call and
 * never touches the cache.
 */
#include "engine/audio/ClipLibrary.hpp"

#include <array>
#include <map>
#include <string>

#include "engine/audio/ClipRecipes.hpp"
#include "engine/audio/SoundFile.hpp"
#include "engine/core/Content.hpp"
#include "engine/core/Log.hpp"

namespace pc {

namespace {

// A clip is made by a recipe, or read from a recorded sound under the content directory.
struct Recipe {
  std::string_view name;
  bool loop;
  synth::Buffer (*make)();
  // A row that leaves this empty needs a non-null `make`, because Generate then calls it
  // unchecked.
  std::string_view file = {};  // content path; when set, `make` is unused
};

// In the order of the table in ClipLibrary.hpp.
constexpr std::array<Recipe, 24> kRecipes{{
    {"siren1", true, &recipes::SirenWail},
    {"siren2", true, &recipes::SirenYelp},
    {"siren3", true, &recipes::SirenHiLo},
    {"airhorn", false, &recipes::AirHorn},
    {"horn1", false, nullptr, "sounds/horn1.ogg"},
    {"horn2", false, nullptr, "sounds/horn2.ogg"},
    {"horn3", false, nullptr, "sounds/horn3.ogg"},
    {"door_open", false, &recipes::DoorOpen},
    {"door_close", false, &recipes::DoorClose},
    {"ui_click", false, &recipes::UiClick},
    {"indicator", true, &recipes::Indicator},
    {"thunder", false, &recipes::Thunder},
    {"rain", true, &recipes::Rain},
    {"radio", true, &recipes::RadioChatter},
    {"music", true, &recipes::MusicLoop},
    {"intro", false, &recipes::IntroJingle},
    {"arrest", false, &recipes::Arrest},
    {"mission_complete", false, &recipes::MissionComplete},
    {"checkpoint", false, &recipes::Checkpoint},
    {"time_up", false, &recipes::TimeUp},
    {"coin_tick", false, &recipes::CoinTick},
    {"engine", true, &recipes::EngineHum},
    {"engine_start", false, nullptr, "sounds/engine_start.ogg"},
    {"crash", false, nullptr, "sounds/crash.ogg"},
}};

// Sized and filled from kRecipes, so the public name list cannot drift from the table in content
// or order.
constexpr std::array<std::string_view, kRecipes.size()> MakeNames() {
  std::array<std::string_view, kRecipes.size()> names{};
  for (std::size_t i = 0; i < kRecipes.size(); ++i) names[i] = kRecipes[i].name;
  return names;
}
constexpr auto kNames = MakeNames();

const Recipe* Find(std::string_view name) {
  for (const Recipe& r : kRecipes)
    if (r.name == name) return &r;
  return nullptr;
}

// A function-local static is built on first use, whatever the order of static initialisation
// elsewhere. The transparent std::less<> lets Get search with a string_view without building a
// std::string.
std::map<std::string, ClipPtr, std::less<>>& Cache() {
  static std::map<std::string, ClipPtr, std::less<>> cache;
  return cache;
}

}  // namespace

std::span<const std::string_view> ClipLibrary::Names() {
  // The span stays valid for the whole run because kNames has static storage.
  return kNames;
}

bool ClipLibrary::Has(std::string_view name) {
  return Find(name) != nullptr;
}

std::string_view ClipLibrary::RecordingOf(std::string_view name) {
  const Recipe* r = Find(name);
  return r ? r->file : std::string_view();
}

ClipPtr ClipLibrary::Generate(std::string_view name) {
  const Recipe* r = Find(name);
  if (!r) {
    log::Errorf("No generated sound is called '{}'", name);
    return nullptr;
  }
  // This test has to come before the call below: the rows with a file hold a null `make`.
  if (!r->file.empty()) return DecodeSoundFile(std::string(r->name), ContentPath(r->file), r->loop);
  return AudioClip::FromFloat(std::string(r->name), synth::kSampleRate, r->make(), r->loop);
}

ClipPtr ClipLibrary::Get(std::string_view name) {
  auto& cache = Cache();
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  ClipPtr clip = Generate(name);
  // A failure is not cached, so the next request for that name tries again and logs again.
  if (clip) cache.emplace(std::string(name), clip);
  return clip;
}

void ClipLibrary::ClearCache() {
  Cache().clear();
}

}  // namespace pc
