/*
 * Finds, reads and checks the game's content files. Path look-ups go through ContentDirectory,
 * which consults one process-wide setting first. Loading runs from path to size check to text to
 * parser, and a failure is logged and comes back as an empty optional. The number readers then
 * work on parsed values and write their result only on success.
 */
#include "engine/core/Content.hpp"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"

namespace pc {

namespace {
// A function-local static is built on first use, so a call during another file's static
// initialisation still finds a constructed path.
std::filesystem::path& ChosenDirectory() {
  static std::filesystem::path chosen;
  return chosen;
}
}  // namespace

void SetContentDirectory(std::filesystem::path directory) {
  ChosenDirectory() = std::move(directory);
}

std::filesystem::path ContentDirectory() {
  if (!ChosenDirectory().empty()) return ChosenDirectory();
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("PATROLCITY_CONTENT_DIR"); env && *env) return env;
  return std::filesystem::path(PC_SOURCE_DIR) / "data";
}

std::filesystem::path ContentPath(const std::filesystem::path& relative) {
  return ContentDirectory() / relative;
}

std::optional<nlohmann::json> LoadContentJson(const std::filesystem::path& relative) {
  const std::filesystem::path file = ContentPath(relative);
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  // A failed size query is not reported here; for a missing file the open below fails and logs it.
  if (!ec && size > kMaxContentBytes) {
    log::Errorf("content file {} is {} bytes, more than any content file may be", file.string(),
                size);
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    log::Errorf("content file {} cannot be read", file.string());
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ParseContentJson(text.str(), file.string());
}

std::optional<nlohmann::json> ParseContentJson(std::string_view text, std::string_view file) {
  try {
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    log::Errorf("content file {} is malformed: {}", file, e.what());
    return std::nullopt;
  }
}

bool JsonFloat(const nlohmann::json& v, float& out) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

bool JsonFloatIn(const nlohmann::json& v, float lo, float hi, float& out) {
  float f = 0.f;
  if (!JsonFloat(v, f) || !(f >= lo && f <= hi)) return false;
  out = f;
  return true;
}

bool JsonInt(const nlohmann::json& v, int64_t lo, int64_t hi, int64_t& out) {
  if (v.is_number_unsigned()) {
    const uint64_t u = v.get<uint64_t>();
    // A negative `hi` is refused before the cast, which would turn -1 into 18446744073709551615
    // and let every value through.
    if (hi < 0 || u > static_cast<uint64_t>(hi) || (lo > 0 && u < static_cast<uint64_t>(lo)))
      return false;
    out = static_cast<int64_t>(u);
    return true;
  }
  if (!v.is_number_integer()) return false;
  const int64_t i = v.get<int64_t>();
  if (i < lo || i > hi) return false;
  out = i;
  return true;
}

}  // namespace pc
