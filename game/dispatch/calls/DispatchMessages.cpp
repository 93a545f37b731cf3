#include "game/dispatch/calls/DispatchMessages.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/Content.hpp"
#include "engine/core/Log.hpp"

namespace pc {

const std::vector<std::string>* DispatchMessages::List(int tur, DispatchLanguage language) const {
  if (tur < 0 || tur >= kSuspectCategoryCount) return nullptr;
  const auto i = static_cast<std::size_t>(tur);
  return language == DispatchLanguage::English ? &english[i] : &turkish[i];
}

namespace {

bool ReadTexts(const nlohmann::json& j, std::vector<std::string>& out) {
  if (!j.is_array()) return false;
  out.clear();
  out.reserve(j.size());
  for (const auto& t : j) {
    if (!t.is_string()) return false;
    out.push_back(t.get<std::string>());
  }
  return true;
}

}  // namespace

std::optional<DispatchMessages> LoadDispatchMessages(const std::filesystem::path& relative) {
  std::optional<nlohmann::json> doc = LoadContentJson(relative);
  if (!doc) return std::nullopt;  // LoadContentJson has logged why
  const std::string file = ContentPath(relative).string();
  auto fail = [&](std::string_view why) {
    log::Errorf("content file {} is not a dispatch message catalogue: {}", file, why);
    return std::nullopt;
  };
  if (!doc->is_object() || !doc->contains("categories") || !(*doc)["categories"].is_array())
    return fail("no \"categories\" list");

  DispatchMessages out;
  std::array<bool, kSuspectCategoryCount> seen{};
  for (const auto& c : (*doc)["categories"]) {
    if (!c.is_object() || !c.contains("tur") || !c["tur"].is_number_integer())
      return fail("a category without an integer \"tur\"");
    const int tur = c["tur"].get<int>();
    if (tur < 0 || tur >= kSuspectCategoryCount) return fail("a \"tur\" outside 0 to 3");
    const auto i = static_cast<std::size_t>(tur);
    if (seen[i]) return fail("a \"tur\" listed twice");
    seen[i] = true;
    if (!c.contains("tr") || !ReadTexts(c["tr"], out.turkish[i]) || !c.contains("en") ||
        !ReadTexts(c["en"], out.english[i]))
      return fail("a category whose \"tr\" or \"en\" is not a list of texts");
  }
  for (bool s : seen)
    if (!s) return fail("a category is missing");
  return out;
}

}  // namespace pc
