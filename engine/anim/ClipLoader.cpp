/*
 * Turns JSON text into animation clips, checking the content as it reads. LoadClipsFromFile reads
 * the text and hands it to LoadClipsFromText, which finds the clip objects and calls ParseClip for
 * them; that calls ParseTrack, which reads key values through ReadValue. A Context carrying the
 * source name and clip index goes down with the calls, so an error is logged where it is found.
 * Failure travels back up as false or nullopt, and one bad key is enough to drop its whole clip.
 */
#include "engine/anim/ClipLoader.hpp"

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Content.hpp"
#include "engine/core/Log.hpp"

namespace pc {

namespace {

using nlohmann::json;

struct Context {
  std::string_view source;
  std::size_t index;
  // Returns false so that a bool parser can log and fail in one statement; ParseClip ignores the
  // result and returns nullopt itself.
  bool Fail(std::string_view what) const {
    log::Errorf("animation clips '{}', clip {}: {}; the clip is left out", source, index, what);
    return false;
  }
};

// Matches against TrackPropertyName, so the names accepted here are the ones used in the log
// messages.
std::optional<TrackProperty> ParseProperty(const std::string& s) {
  for (TrackProperty p :
       {TrackProperty::LocalPosition, TrackProperty::LocalEuler, TrackProperty::LocalRotation,
        TrackProperty::LocalScale, TrackProperty::Color, TrackProperty::Active})
    if (TrackPropertyName(p) == s) return p;
  return std::nullopt;
}

// Writes only as many components as the array has; the rest of out keeps what the caller put
// there. On failure out may be partly written.
bool ReadNumbers(const json& v, std::size_t minCount, std::size_t maxCount, Vec4& out) {
  if (!v.is_array() || v.size() < minCount || v.size() > maxCount) return false;
  for (std::size_t i = 0; i < v.size(); ++i) {
    float f = 0.f;
    if (!JsonFloat(v[i], f)) return false;
    out[static_cast<glm::length_t>(i)] = f;
  }
  return true;
}

bool ReadValue(const json& v, TrackProperty p, Vec4& out) {
  switch (p) {
    case TrackProperty::LocalPosition:
    case TrackProperty::LocalEuler:
    case TrackProperty::LocalScale: out = Vec4(0.f); return ReadNumbers(v, 3, 3, out);
    case TrackProperty::LocalRotation:
      out = Vec4(0.f);
      // The dot product is the squared length, so a quaternion must be longer than about 1e-6 to
      // be accepted. A zero one has no direction to normalise.
      return ReadNumbers(v, 4, 4, out) && glm::dot(out, out) > 1e-12f;
    // Alpha is optional: starting from ones, [0.2, 0.4, 0.6] reads as (0.2, 0.4, 0.6, 1).
    case TrackProperty::Color: out = Vec4(1.f); return ReadNumbers(v, 3, 4, out);
    case TrackProperty::Active:
      if (!v.is_boolean()) return false;
      out = Vec4(v.get<bool>() ? 1.f : 0.f, 0.f, 0.f, 0.f);
      return true;
  }
  return false;
}

// May leave out partly filled when it returns false, so the caller must discard it. The contains
// tests have to come before the lookups, because operator[] on a const json object requires the
// key to exist.
bool ParseTrack(const json& j, std::size_t ti, const Context& ctx, AnimationTrack& out) {
  const std::string where = fmt::format("track {}", ti);
  if (!j.is_object()) return ctx.Fail(where + " is not an object");
  if (j.contains("path")) {
    if (!j["path"].is_string()) return ctx.Fail(where + ": \"path\" is not a string");
    out.path = j["path"].get<std::string>();
  }
  if (!j.contains("property") || !j["property"].is_string())
    return ctx.Fail(where + ": \"property\" is missing");
  const auto prop = ParseProperty(j["property"].get<std::string>());
  if (!prop)
    return ctx.Fail(where + ": unknown property '" + j["property"].get<std::string>() + "'");
  out.property = *prop;
  if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
    return ctx.Fail(where + ": \"keys\" must be a non-empty list");
  float last = 0.f;
  for (std::size_t k = 0; k < j["keys"].size(); ++k) {
    const json& key = j["keys"][k];
    const std::string kw = fmt::format("{}, key {}", where, k);
    if (!key.is_object() || !key.contains("t") || !key["t"].is_number() || !key.contains("v"))
      return ctx.Fail(kw + " needs a number \"t\" and a value \"v\"");
    float t = 0.f;
    if (!JsonFloat(key["t"], t) || t < 0.f) return ctx.Fail(kw + ": time must be finite and >= 0");
    // Only a step backwards is refused: times 0, 0.5, 0.5 pass, while 0, 0.5, 0.4 fail at key 2.
    if (t < last) return ctx.Fail(kw + ": times must not decrease");
    last = t;
    Keyframe kf{t, Vec4(0.f)};
    if (!ReadValue(key["v"], out.property, kf.value))
      return ctx.Fail(
          fmt::format("{}: bad value for a {} track", kw, TrackPropertyName(out.property)));
    out.keys.push_back(kf);
  }
  return true;
}

std::optional<AnimationClip> ParseClip(const json& j, const Context& ctx) {
  if (!j.is_object()) {
    ctx.Fail("not an object");
    return std::nullopt;
  }
  if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
    ctx.Fail("\"name\" is missing or empty");
    return std::nullopt;
  }
  AnimationClip clip(j["name"].get<std::string>());
  if (j.contains("wrap")) {
    const json& w = j["wrap"];
    // A wrap that is not a string ends in the same error as an unknown word.
    const std::string s = w.is_string() ? w.get<std::string>() : std::string();
    if (s == "once")
      clip.SetWrapMode(WrapMode::Once);
    else if (s == "loop")
      clip.SetWrapMode(WrapMode::Loop);
    else if (s == "pingpong")
      clip.SetWrapMode(WrapMode::PingPong);
    else {
      ctx.Fail("\"wrap\" must be \"once\", \"loop\" or \"pingpong\"");
      return std::nullopt;
    }
  }
  if (j.contains("length")) {
    float length = 0.f;
    if (!JsonFloat(j["length"], length) || length <= 0.f) {
      ctx.Fail("\"length\" must be a positive number of seconds");
      return std::nullopt;
    }
    clip.SetLength(length);
  }
  if (!j.contains("tracks") || !j["tracks"].is_array() || j["tracks"].empty()) {
    ctx.Fail("\"tracks\" must be a non-empty list");
    return std::nullopt;
  }
  for (std::size_t t = 0; t < j["tracks"].size(); ++t) {
    AnimationTrack track;
    // One failed track abandons the clip, including tracks already added to it.
    if (!ParseTrack(j["tracks"][t], t, ctx, track)) return std::nullopt;
    clip.AddTrack(std::move(track));
  }
  return clip;
}

}  // namespace

std::vector<AnimationClip> LoadClipsFromText(std::string_view jsonText, std::string_view source) {
  std::vector<AnimationClip> out;
  // With exceptions off, a syntax error gives a discarded value, which must be tested before doc
  // is used.
  const json doc =
      json::parse(jsonText.begin(), jsonText.end(), nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    log::Errorf("animation clips '{}': not valid JSON; nothing loaded", source);
    return out;
  }
  if (doc.is_object() && doc.contains("clips")) {
    if (!doc["clips"].is_array()) {
      log::Errorf("animation clips '{}': \"clips\" is not a list; nothing loaded", source);
      return out;
    }
    // The index in the log is the position in the document, not in the result: if clip 1 of three
    // is bad, out holds clips 0 and 2.
    for (std::size_t i = 0; i < doc["clips"].size(); ++i)
      if (auto c = ParseClip(doc["clips"][i], Context{source, i})) out.push_back(std::move(*c));
    return out;
  }
  // Anything without a "clips" member is taken as a single clip, so a bare top-level list is
  // reported as not an object.
  if (auto c = ParseClip(doc, Context{source, 0})) out.push_back(std::move(*c));
  return out;
}

std::vector<AnimationClip> LoadClipsFromFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    log::Errorf("animation clips '{}': cannot open the file", file.string());
    return {};
  }
  std::ostringstream text;
  text << in.rdbuf();
  // Both strings are temporaries that live until the call returns, which is long enough for the
  // views taken of them; the returned clips are separate objects.
  return LoadClipsFromText(text.str(), file.string());
}

}  // namespace pc
