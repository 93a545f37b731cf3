#pragma once
// The game's external links are settings (data/settings/links.json), not code: the store
// page, the privacy policy, the studio's page, its social account and the page a player
// rates the game on (a free-coin task). Opening one goes
// through the device's LinkOpener, which only ever opens plain http(s) addresses.
#include <array>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace pc {

class Engine;

enum class LinkSetting { StorePage, PrivacyPolicy, DeveloperPage, SocialAccount, RatingTask };

inline constexpr std::size_t kLinkSettingCount = 5;
inline constexpr std::size_t kMaxLinkBytes = 2048;

// Every link from a parsed links file, by LinkSetting. A link that is absent, not a text,
// longer than kMaxLinkBytes or not an http(s) address is logged with `file` and its key,
// and left empty.
std::array<std::string, kLinkSettingCount> LinksFromJson(const nlohmann::json& doc,
                                                         std::string_view file);

// The address of a link; empty (with an error logged) when the settings lack it.
std::string LinkAddress(LinkSetting which);
// Opens it in the player's browser; false when there is no address, no opener or it failed,
// and then the ScreenNotice service (when there is one) says so on screen.
bool OpenLinkSetting(Engine& engine, LinkSetting which);

}  // namespace pc
