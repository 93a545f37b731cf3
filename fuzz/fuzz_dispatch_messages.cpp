// The dispatch message catalogue (data/dispatch/messages.json).
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/core/Content.hpp"
#include "fuzz/FuzzSupport.hpp"
#include "game/dispatch/calls/DispatchMessages.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto doc = pc::ParseContentJson(pc::fuzz::Text(data, size), "messages.json");
  if (!doc) return 0;
  // A refused catalogue is acceptable here and ends the run normally.
  if (auto m = pc::DispatchMessagesFromJson(*doc, "messages.json")) {
    // Once accepted, a catalogue must have a list for each suspect category in both languages; one
    // gap aborts.
    for (int tur = 0; tur < pc::kSuspectCategoryCount; ++tur)
      if (!m->List(tur, pc::DispatchLanguage::English) ||
          !m->List(tur, pc::DispatchLanguage::Turkish))
        std::abort();
  }
  return 0;
}
