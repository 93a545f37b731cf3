/*
 * Builds the message catalogue from JSON and hands out its lists by category and language. Loading
 * is all or nothing: the first fault is logged and the partly filled catalogue is dropped, so a
 * catalogue that is returned holds both lists for every category, though a list may be empty.
 */
#include "game/dispatch/calls/DispatchMessages.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/Content.hpp"
#include "engine/core/Log.hpp"

namespace pc {

const std::vector<std::string>* DispatchMessages::List(int tur, DispatchLanguage language) const {
  // Checked before the cast, which would turn a negative category into a huge index.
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
    // The type test must come first, as get_ref throws on a value that is not a string. The limit
    // counts bytes, not letters: in UTF-8 a letter such as "ş" takes two.
    if (!t.is_string() || t.get_ref<const std::string&>().size() > kMaxDispatchMessageBytes)
      return false;
    out.push_back(t.get<std::string>());
  }
  return true;
}

}  // namespace

std::optional<DispatchMessages> LoadDispatchMessages(const std::filesystem::path& relative) {
  std::optional<nlohmann::json> doc = LoadContentJson(relative);
  if (!doc) return std::nullopt;  // LoadContentJson has logged why
  return DispatchMessagesFromJson(*doc, ContentPath(relative).string());
}

std::optional<DispatchMessages> DispatchMessagesFromJson(const nlohmann::json& doc,
                                                         std::string_view file) {
  auto fail = [&](std::string_view why) {
    log::Errorf("content file {} is not a dispatch message catalogue: {}", file, why);
    return std::nullopt;
  };
  // The order matters: operator[] on a const document must not be given a key that is absent, so
  // contains guards it.
  if (!doc.is_object() || !doc.contains("categories") || !doc["categories"].is_array())
    return fail("no \"categories\" list");

  DispatchMessages out;
  std::array<bool, kSuspectCategoryCount> seen{};
  const auto& list = doc["categories"];
  for (std::size_t n = 0; n < list.size(); ++n) {
    const auto& c = list[n];
    const std::string at = fmt::format("category {}", n + 1);
    int64_t tur = 0;
    if (!c.is_object() || !c.contains("tur") || !c["tur"].is_number_integer())
      return fail(at + " has no integer \"tur\"");
    // Bounds the value before it indexes `seen` and the two arrays.
    if (!JsonInt(c["tur"], 0, kSuspectCategoryCount - 1, tur))
      return fail(at + ": \"tur\" is outside 0 to 3");
    const auto i = static_cast<std::size_t>(tur);
    if (seen[i]) return fail(at + ": its \"tur\" is listed twice");
    seen[i] = true;
    for (const char* lang : {"tr", "en"}) {
      auto& texts = lang[0] == 't' ? out.turkish[i] : out.english[i];
      if (!c.contains(lang) || !ReadTexts(c[lang], texts))
        return fail(fmt::format("{}: \"{}\" is not a list of texts of at most {} bytes", at, lang,
                                kMaxDispatchMessageBytes));
    }
  }
  // Repeats and out-of-range values were refused above, so an unset flag means a category was not
  // listed: entries 0, 1 and 3 leave seen[2] false and the load fails.
  for (bool s : seen)
    if (!s) return fail("a category is missing");
  return out;
}

}  // namespace pc
