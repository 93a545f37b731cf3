/*
 * Turns the city's JSON into a checked CityLayout. LoadCityLayout starts from the built-in values
 * and passes them to CityLayoutFromJson, which overwrites just the keys it finds, so a file may
 * give as little as one value. All reading goes into a working copy that replaces the caller's
 * layout after the last check, so a refused file changes nothing but the error text.
 */
#include "scenes/city/CityLayout.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/Content.hpp"
#include "engine/core/Log.hpp"

namespace pc {

// Columns run along x and rows along z, with the result on the ground. With a road of 10 m and
// blocks of 50 m, block (0, 0) is centred at (30, 30). The indices are not checked against the
// grid.
Vec3 CityLayout::BlockCenter(int column, int row) const {
  const float half = roadWidth * 0.5f + blockSize * 0.5f;
  return {pitch() * static_cast<float>(column) + half, 0.f, pitch() * static_cast<float>(row) + half};
}

namespace {

using nlohmann::json;

struct Reader {
  std::string& error;
  bool Fail(const std::string& what) {
    error = what;
    return false;
  }
  // A missing key counts as success and leaves `v` at its default; a refused value leaves it alone
  // too.
  bool Num(const json& o, const char* key, float& v, float lo, float hi) {
    if (!o.contains(key)) return true;
    if (!o[key].is_number()) return Fail(std::string("'") + key + "' must be a number");
    const double d = o[key].get<double>();
    // Written as a negated "inside" test so that a NaN, which fails both comparisons, is refused.
    if (!(d >= lo && d <= hi)) return Fail(std::string("'") + key + "' is out of range");
    v = static_cast<float>(d);
    return true;
  }
  bool Int(const json& o, const char* key, int& v, int lo, int hi) {
    if (!o.contains(key)) return true;
    if (!o[key].is_number_integer()) return Fail(std::string("'") + key + "' must be an integer");
    // Compared while still wide: narrowed first, 4294967297 would become 1 and pass.
    const long long d = o[key].get<long long>();
    if (d < lo || d > hi) return Fail(std::string("'") + key + "' is out of range");
    v = static_cast<int>(d);
    return true;
  }
  const json& Section(const json& j, const char* key) {
    // Static because the caller keeps the returned reference. A section that is absent or no
    // object reads as empty, so its keys keep their defaults.
    static const json empty = json::object();
    auto it = j.find(key);
    return it != j.end() && it->is_object() ? *it : empty;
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
    if (!j["seed"].is_number_unsigned()) return r.Fail("'seed' must be a whole number");
    c.seed = j["seed"].get<uint64_t>();
  }
  const json& blocks = r.Section(j, "blocks");
  const json& road = r.Section(j, "road");
  const json& b = r.Section(j, "buildings");
  const json& st = r.Section(j, "station");
  const json& pk = r.Section(j, "parking");
  const json& mw = r.Section(j, "motorway");
  const json& rv = r.Section(j, "river");
  // The chain stops at the first refusal, so `error` names the first bad key in this order.
  if (!r.Int(blocks, "columns", c.columns, 1, 32) || !r.Int(blocks, "rows", c.rows, 1, 32) ||
      !r.Num(blocks, "size", c.blockSize, 20.f, 500.f) ||
      !r.Num(road, "width", c.roadWidth, 4.f, 60.f) || !r.Num(road, "sidewalk", c.sidewalk, 0.f, 10.f) ||
      !r.Num(road, "dash", c.dash, 0.2f, 20.f) || !r.Num(road, "gap", c.gap, 0.2f, 50.f) ||
      !r.Int(b, "lotsPerSide", c.lotsPerSide, 1, 8) || !r.Num(b, "inset", c.inset, 0.f, 20.f) ||
      !r.Num(b, "minHeight", c.minHeight, 2.f, 300.f) || !r.Num(b, "maxHeight", c.maxHeight, 2.f, 400.f) ||
      !r.Num(b, "tallShare", c.tallShare, 0.f, 1.f) ||
      !r.Int(st, "column", c.stationColumn, 0, 31) || !r.Int(st, "row", c.stationRow, 0, 31) ||
      !r.Int(pk, "column", c.parkingColumn, 0, 31) || !r.Int(pk, "row", c.parkingRow, 0, 31) ||
      !r.Int(pk, "bays", c.parkingBays, 1, 20) ||
      !r.Num(mw, "width", c.motorwayWidth, 8.f, 60.f) || !r.Num(mw, "gap", c.motorwayGap, 0.f, 100.f) ||
      !r.Num(rv, "width", c.riverWidth, 5.f, 200.f) || !r.Num(rv, "gap", c.riverGap, 0.f, 100.f) ||
      !r.Num(j, "lampSpacing", c.lampSpacing, 5.f, 200.f))
    return false;
  // Checks between fields wait until all are read, since a given value may clash with a default
  // one.
  if (c.minHeight > c.maxHeight) return r.Fail("'minHeight' is above 'maxHeight'");
  if (c.stationColumn >= c.columns || c.stationRow >= c.rows) return r.Fail("the station is outside the grid");
  if (c.parkingColumn >= c.columns || c.parkingRow >= c.rows) return r.Fail("the parking course is outside the grid");
  if (c.stationColumn == c.parkingColumn && c.stationRow == c.parkingRow)
    return r.Fail("the station and the parking course share a block");
  if (auto it = b.find("palette"); it != b.end()) {
    if (!it->is_array() || it->empty()) return r.Fail("'palette' must be a non-empty list");
    // A given palette replaces the default colours instead of adding to them.
    c.palette.clear();
    for (const json& col : *it) {
      if (!col.is_array() || col.size() != 3) return r.Fail("'palette' entries are [r, g, b]");
      for (const json& v : col)
        if (!v.is_number()) return r.Fail("'palette' entries are [r, g, b]");
      c.palette.push_back({col[0].get<float>(), col[1].get<float>(), col[2].get<float>(), 1.f});
    }
  }
  out = c;
  return true;
}

CityLayout LoadCityLayout() {
  CityLayout layout;
  std::string error;
  auto j = LoadContentJson("city/city.json");
  if (!j) return layout;  // the loader said why
  // On failure `layout` still holds the built-in values, so it can be returned either way.
  if (!CityLayoutFromJson(*j, layout, error))
    log::Errorf("city layout: {}; using the built-in layout", error);
  return layout;
}

}  // namespace pc
