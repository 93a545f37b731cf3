/*
 * Turns JSON into a checked CityLayout. Reader fetches the sections and reads their fields into a
 * working copy, and the first failure ends the read with its reason in the error string. Checks
 * between fields follow once each value is in its own range, then the palette. Only a layout that
 * passed everything is copied to the caller, so LoadCityLayout can return its defaults after a
 * failure.
 */
#include "game/city/CityLayout.hpp"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <utility>
#include <vector>

#include "engine/core/Content.hpp"
#include "engine/core/Log.hpp"

namespace pc {

// Road centre lines lie at multiples of the pitch, so a block's centre is half a road and half a
// block further on. With the default sizes the offset is 7 + 32 = 39 and the pitch 78, which puts
// block (1, 0) at x = 117, z = 39.
Vec3 CityLayout::BlockCenter(int column, int row) const {
  const float half = roadWidth * 0.5f + blockSize * 0.5f;
  return {pitch() * static_cast<float>(column) + half, 0.f,
          pitch() * static_cast<float>(row) + half};
}

namespace {

using nlohmann::json;

// Fields are named "section.field" in errors ("blocks.size"); top-level ones by their name.
struct Reader {
  std::string& error;
  bool bad = false;  // a section was not an object

  bool Fail(const std::string& what) {
    error = what;
    return false;
  }
  // Matches the section by address, not by content, so `o` must be the very reference that Section
  // returned. The top-level object is not in `names` and gives the bare key.
  std::string Field(const json& o, const char* key) const {
    for (const auto& [p, name] : names)
      if (p == &o) return name + "." + key;
    return key;
  }
  // True means read or absent, and an absent field leaves `v` as it was. Testing `bad` first keeps
  // a section's error from being replaced by a later field's.
  bool Num(const json& o, const char* key, float& v, float lo, float hi) {
    if (bad) return false;
    if (!o.contains(key)) return true;
    if (!o[key].is_number()) return Fail(fmt::format("'{}' must be a number", Field(o, key)));
    if (!JsonFloatIn(o[key], lo, hi, v))
      return Fail(fmt::format("'{}' is out of range ({} to {})", Field(o, key), lo, hi));
    return true;
  }
  bool Int(const json& o, const char* key, int& v, int lo, int hi) {
    if (bad) return false;
    if (!o.contains(key)) return true;
    // A number written as 3.0 is refused too, because the JSON library stores it as floating
    // point.
    if (!o[key].is_number_integer())
      return Fail(fmt::format("'{}' must be a whole number", Field(o, key)));
    int64_t d = 0;
    if (!JsonInt(o[key], lo, hi, d))
      return Fail(fmt::format("'{}' is out of range ({} to {})", Field(o, key), lo, hi));
    // The bounds are ints themselves, so a value accepted between them fits the narrowing cast.
    v = static_cast<int>(d);
    return true;
  }
  // The named section, or an empty one when absent; not an object is an error.
  std::vector<std::pair<const json*, std::string>> names;
  const json& Section(const json& j, const char* key) {
    // Static, so that the returned reference outlives the call; having no keys, it lets every
    // field of an absent section keep its value.
    static const json empty = json::object();
    auto it = j.find(key);
    if (it == j.end()) return empty;
    names.emplace_back(&*it, key);
    // Only the first section of a wrong type sets the message; later ones still return the empty
    // object.
    if (!it->is_object() && !bad) {
      bad = true;
      Fail(fmt::format("'{}' must be an object", key));
    }
    return it->is_object() ? *it : empty;
  }
};

}  // namespace

bool CityLayoutFromJson(const json& j, CityLayout& out, std::string& error) {
  if (!j.is_object()) {
    error = "the city must be an object";
    return false;
  }
  CityLayout c = out;
  Reader r{error};
  if (j.contains("seed")) {
    if (!j["seed"].is_number_unsigned()) return r.Fail("'seed' must be a whole number >= 0");
    c.seed = j["seed"].get<uint64_t>();
  }
  const json& blocks = r.Section(j, "blocks");
  const json& road = r.Section(j, "road");
  const json& b = r.Section(j, "buildings");
  const json& st = r.Section(j, "station");
  const json& pk = r.Section(j, "parking");
  const json& mw = r.Section(j, "motorway");
  const json& rv = r.Section(j, "river");
  // The chain stops at the first false, so the error names the first bad field in this order.
  if (!r.Int(blocks, "columns", c.columns, 1, 32) || !r.Int(blocks, "rows", c.rows, 1, 32) ||
      !r.Num(blocks, "size", c.blockSize, 20.f, 500.f) ||
      !r.Num(road, "width", c.roadWidth, 4.f, 60.f) ||
      !r.Num(road, "sidewalk", c.sidewalk, 0.f, 10.f) || !r.Num(road, "dash", c.dash, 0.2f, 20.f) ||
      !r.Num(road, "gap", c.gap, 0.2f, 50.f) || !r.Int(b, "lotsPerSide", c.lotsPerSide, 1, 8) ||
      !r.Num(b, "inset", c.inset, 0.f, 20.f) || !r.Num(b, "minHeight", c.minHeight, 2.f, 300.f) ||
      !r.Num(b, "maxHeight", c.maxHeight, 2.f, 400.f) ||
      !r.Num(b, "tallShare", c.tallShare, 0.f, 1.f) ||
      !r.Int(st, "column", c.stationColumn, 0, 31) || !r.Int(st, "row", c.stationRow, 0, 31) ||
      !r.Int(pk, "column", c.parkingColumn, 0, 31) || !r.Int(pk, "row", c.parkingRow, 0, 31) ||
      !r.Int(pk, "bays", c.parkingBays, 1, 20) || !r.Num(mw, "width", c.motorwayWidth, 8.f, 60.f) ||
      !r.Num(mw, "gap", c.motorwayGap, 0.f, 100.f) ||
      !r.Num(rv, "width", c.riverWidth, 5.f, 200.f) || !r.Num(rv, "gap", c.riverGap, 0.f, 100.f) ||
      !r.Num(j, "lampSpacing", c.lampSpacing, 5.f, 200.f))
    return false;
  if (r.bad) return false;
  // Compared after both are read, because either may come from the file or from the starting
  // layout: a file giving only a minHeight of 50 fails against the default maxHeight of 46.
  if (c.minHeight > c.maxHeight) return r.Fail("'minHeight' is above 'maxHeight'");
  // The ranges above allow 0 to 31 whatever the grid's size. With 4 columns the last valid index
  // is 3, and a file that cuts the default grid to 3 columns must also move the parking course
  // from its default column 3.
  if (c.stationColumn >= c.columns || c.stationRow >= c.rows)
    return r.Fail("the station is outside the grid");
  if (c.parkingColumn >= c.columns || c.parkingRow >= c.rows)
    return r.Fail("the parking course is outside the grid");
  if (c.stationColumn == c.parkingColumn && c.stationRow == c.parkingRow)
    return r.Fail("the station and the parking course share a block");
  if (auto it = b.find("palette"); it != b.end()) {
    if (!it->is_array() || it->empty())
      return r.Fail("'buildings.palette' must be a non-empty list");
    // A given palette replaces the starting colours instead of adding to them.
    c.palette.clear();
    constexpr std::size_t kMaxPalette = 256;
    if (it->size() > kMaxPalette) return r.Fail("'buildings.palette' has more than 256 colours");
    for (std::size_t i = 0; i < it->size(); ++i) {
      const json& col = (*it)[i];
      Color k{0.f, 0.f, 0.f, 1.f};
      if (!col.is_array() || col.size() != 3 || !JsonFloatIn(col[0], 0.f, 1.f, k.r) ||
          !JsonFloatIn(col[1], 0.f, 1.f, k.g) || !JsonFloatIn(col[2], 0.f, 1.f, k.b))
        return r.Fail(
            fmt::format("'buildings.palette' entry {} must be [r, g, b], each from 0 to 1", i + 1));
      c.palette.push_back(k);
    }
  }
  out = c;
  return true;
}

CityLayout LoadCityLayout() {
  CityLayout layout;
  std::string error;
  auto j = LoadContentJson(kCityLayoutFile);
  if (!j) return layout;  // the loader said why
  if (!CityLayoutFromJson(*j, layout, error))
    log::Errorf("{}: {}; using the built-in layout", kCityLayoutFile, error);
  return layout;
}

}  // namespace pc
