/*
 * Copies the texture and tint of one randomly chosen list entry to the image on its own object.
 * Both early returns leave chosen_ at -1, which Inspect checks before it indexes the list.
 */
#include "game/menu/RandomImageSelector.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/UiImage.hpp"

namespace pc {

void RandomImageSelector::OnStart() {
  uiImage = object().Get<UiImage>();
  if (images.empty()) {
    log::Warning("Resim listesi boş veya atanmadı.");
    return;
  }
  UiImage* image = uiImage.get();
  if (image == nullptr) {
    log::Warningf("RandomImageSelector on '{}': the object has no image to show a picture on",
                  object().name());
    return;
  }
  // Drawn after both checks, so a start that shows nothing takes no number from the engine's
  // shared random sequence.
  chosen_ = static_cast<int>(engine().random().Index(images.size()));
  const UiPicture& picture = images[static_cast<std::size_t>(chosen_)];
  image->texture = picture.texture;
  image->SetColor(picture.color);
}

void RandomImageSelector::Inspect(Inspection& out) const {
  out.Add("chosen", static_cast<int64_t>(chosen_));
  if (chosen_ >= 0) out.Add("picture", images[static_cast<std::size_t>(chosen_)].name);
}

}  // namespace pc
