#pragma once
// Shows one picture picked at random from a list on the image of its own object, once, at
// its scene's start: uniformly from the engine's seeded random numbers, so a run with a
// given seed shows the same picture. A missing or empty list leaves the image as it is,
// with the warning "Resim listesi boş veya atanmadı."; an object without an image changes
// nothing either (a warning). Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Types.hpp"

namespace pc {

class UiImage;

// A picture for an image: a GL texture name (0: none, the plain colour) and the colour the
// image is drawn in (the texture's tint). `name` only tells pictures apart in queries.
struct UiPicture {
  std::string name;
  uint32_t texture = 0;
  Color color{1.f, 1.f, 1.f, 1.f};
};

class RandomImageSelector final : public Component {
 public:
  PC_COMPONENT(RandomImageSelector)

  std::vector<UiPicture> images;  // set by the scene

  // The index shown, -1 until one is.
  int chosen() const { return chosen_; }

  void Inspect(Inspection& out) const override;

 protected:
  void OnStart() override;

 private:
  Ref<UiImage> uiImage;
  int chosen_ = -1;
};

}  // namespace pc
