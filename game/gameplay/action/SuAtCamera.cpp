#include "game/gameplay/action/SuAtCamera.hpp"

#include <string>

#include "engine/core/Engine.hpp"
#include "engine/store/PersistentStore.hpp"
#include "game/core/Keys.hpp"
#include "game/core/Tags.hpp"

namespace pc {
namespace {
// Cars 0 to 9 have a water cannon.
constexpr int kLastCarWithCannon = 9;
}  // namespace

SuAtCamera::SuAtCamera() {
  Handler("WaterCamYes", [this] { WaterCamYes(); });
  Handler("WaterCamNo", [this] { WaterCamNo(); });
}

void SuAtCamera::OnStart() {
  PersistentStore* store = engine().store();
  if (!store) return;
  const int n = store->GetInt(keys::kWhichCar);
  if (n < 0 || n > kLastCarWithCannon) return;
  // The camera stays hidden until the player aims the cannon, so the look-up must see
  // inactive objects.
  waterCam = engine().FindByPathIncludingInactive(paths::PoliceCar(n) + "/" + paths::kSuAtCamera);
}

void SuAtCamera::WaterCamYes() {
  if (waterCam) waterCam->SetActive(true);
}

void SuAtCamera::WaterCamNo() {
  if (waterCam) waterCam->SetActive(false);
}

void SuAtCamera::Inspect(Inspection& out) const {
  out.Add("waterCam", waterCam ? waterCam->Path() : std::string());
  out.Add("waterCamActive", waterCam && waterCam->activeSelf());
}

}  // namespace pc
