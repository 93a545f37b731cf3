#include "engine/core/Content.hpp"

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"

namespace pc {

namespace {
std::filesystem::path& ChosenDirectory() {
  static std::filesystem::path chosen;
  return chosen;
}
}  // namespace

void SetContentDirectory(std::filesystem::path directory) { ChosenDirectory() = std::move(directory); }

std::filesystem::path ContentDirectory() {
  if (!ChosenDirectory().empty()) return ChosenDirectory();
  if (const char* env = std::getenv("PATROLCITY_CONTENT_DIR"); env && *env) return env;
  return std::filesystem::path(PC_SOURCE_DIR) / "data";
}

std::filesystem::path ContentPath(const std::filesystem::path& relative) {
  return ContentDirectory() / relative;
}

std::optional<nlohmann::json> LoadContentJson(const std::filesystem::path& relative) {
  const std::filesystem::path file = ContentPath(relative);
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    log::Errorf("content file {} cannot be read", file.string());
    return std::nullopt;
  }
  try {
    return nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& e) {
    log::Errorf("content file {} is malformed: {}", file.string(), e.what());
    return std::nullopt;
  }
}

}  // namespace pc
