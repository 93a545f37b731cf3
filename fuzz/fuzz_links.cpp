// The external links (data/settings/links.json): only http(s) addresses come out.
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/core/Content.hpp"
#include "fuzz/FuzzSupport.hpp"
#include "game/core/Links.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto doc = pc::ParseContentJson(pc::fuzz::Text(data, size), "links.json");
  if (!doc) return 0;
  // rfind from position 0 can match only at the start, which makes this a prefix test. Empty
  // entries are accepted as well.
  for (const std::string& url : pc::LinksFromJson(*doc, "links.json"))
    if (!url.empty() && url.rfind("http", 0) != 0) std::abort();
  return 0;
}
