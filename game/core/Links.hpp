#pragma once
// The game's external links are settings (data/settings/links.json), not code: the store
// page, the privacy policy, the studio's page and its social account. Opening one goes
// through the device's LinkOpener, which only ever opens plain http(s) addresses.
#include <string>

namespace pc {

class Engine;

enum class LinkSetting { StorePage, PrivacyPolicy, DeveloperPage, SocialAccount };

// The address of a link; empty (with an error logged) when the settings lack it.
std::string LinkAddress(LinkSetting which);
// Opens it in the player's browser; false when there is no address, no opener or it failed,
// and then the ScreenNotice service (when there is one) says so on screen.
bool OpenLinkSetting(Engine& engine, LinkSetting which);

}  // namespace pc
