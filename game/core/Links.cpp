#include "game/core/Links.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/Content.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/device/LinkOpener.hpp"
#include "engine/ui/ScreenNotice.hpp"

namespace pc {
namespace {

const char* KeyOf(LinkSetting which) {
  switch (which) {
    case LinkSetting::StorePage: return "storePage";
    case LinkSetting::PrivacyPolicy: return "privacyPolicy";
    case LinkSetting::DeveloperPage: return "developerPage";
    case LinkSetting::SocialAccount: return "socialAccount";
  }
  return "";
}

// Said on screen as well as in the log: a button that does nothing visible looks broken.
void Tell(Engine& engine, std::string_view text) {
  if (auto* notice = engine.service<ScreenNotice>()) notice->Show(text);
}

}  // namespace

std::string LinkAddress(LinkSetting which) {
  static const nlohmann::json links = [] {
    auto j = LoadContentJson("settings/links.json");
    return j && j->is_object() ? *j : nlohmann::json::object();
  }();
  const auto it = links.find(KeyOf(which));
  if (it == links.end() || !it->is_string() || it->get<std::string>().empty()) {
    log::Errorf("settings/links.json has no '{}' link", KeyOf(which));
    return {};
  }
  return it->get<std::string>();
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
