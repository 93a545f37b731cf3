/*
 * Turns the links file into a table of checked addresses indexed by LinkSetting, and hands one to
 * the device's opener on request. An empty string stands for any unusable link from loading to
 * opening, where it becomes a notice to the player and a false result.
 */
#include "game/core/Links.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/Content.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/device/LinkOpener.hpp"
#include "engine/ui/ScreenNotice.hpp"

namespace pc {
namespace {

// LinksFromJson casts 0 to kLinkSettingCount - 1 to the enum, so a new link needs its enumerator,
// a case here and a higher count together.
const char* KeyOf(LinkSetting which) {
  switch (which) {
    case LinkSetting::StorePage: return "storePage";
    case LinkSetting::PrivacyPolicy: return "privacyPolicy";
    case LinkSetting::DeveloperPage: return "developerPage";
    case LinkSetting::SocialAccount: return "socialAccount";
    case LinkSetting::RatingTask: return "ratingTask";
  }
  return "";
}

constexpr const char* kLinksFile = "settings/links.json";

// Said on screen as well as in the log: a button that does nothing visible looks broken.
void Tell(Engine& engine, std::string_view text) {
  if (auto* notice = engine.service<ScreenNotice>()) notice->Show(text);
}

}  // namespace

std::array<std::string, kLinkSettingCount> LinksFromJson(const nlohmann::json& doc,
                                                         std::string_view file) {
  std::array<std::string, kLinkSettingCount> out;
  if (!doc.is_object()) {
    log::Errorf("{} must be an object of links", file);
    return out;
  }
  for (std::size_t i = 0; i < kLinkSettingCount; ++i) {
    const char* key = KeyOf(static_cast<LinkSetting>(i));
    const auto it = doc.find(key);
    if (it == doc.end()) continue;  // reported when the link is asked for
    const bool text = it->is_string();
    const std::string url = text ? it->get<std::string>() : std::string();
    const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    if (!text || url.size() > kMaxLinkBytes || !web) {
      log::Errorf("{}: '{}' must be an http(s) address of at most {} bytes", file, key,
                  kMaxLinkBytes);
      continue;
    }
    out[i] = url;
  }
  return out;
}

std::string LinkAddress(LinkSetting which) {
  // Filled on the first call and kept for the whole run, even when loading failed, so a changed
  // file is noticed only after a restart.
  static const std::array<std::string, kLinkSettingCount> links = [] {
    auto j = LoadContentJson(kLinksFile);
    return j ? LinksFromJson(*j, kLinksFile) : std::array<std::string, kLinkSettingCount>{};
  }();
  const std::string& url = links[static_cast<std::size_t>(which)];
  if (url.empty()) log::Errorf("{} has no '{}' link", kLinksFile, KeyOf(which));
  return url;
}

bool OpenLinkSetting(Engine& engine, LinkSetting which) {
  const std::string url = LinkAddress(which);
  if (url.empty()) {
    Tell(engine, "This link is not set up in this copy of the game.");
    return false;
  }
  auto* opener = engine.service<LinkOpener>();
  if (!opener) {
    log::Warningf("no way to open links here; not opening {}", url);
    Tell(engine, "Links cannot be opened here.");
    return false;
  }
  if (!opener->Open(url)) {
    Tell(engine, "The link could not be opened.");
    return false;
  }
  return true;
}

}  // namespace pc
