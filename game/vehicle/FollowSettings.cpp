/*
 * Connects named button handlers to a follow camera's distance, height and field of view. Each
 * step handler changes one setting through Step, which calls the camera's setter and then Refresh,
 * so the labels are read back from the camera and not from the value that was asked for.
 */
#include "game/vehicle/FollowSettings.hpp"

#include <cstdio>

#include "engine/ui/Text.hpp"
#include "game/vehicle/SmoothFollow.hpp"

namespace pc {

FollowSettings::FollowSettings() {
  Handler("Open", [this] { Open(); });
  Handler("Close", [this] { Close(); });
  Handler("DistanceDown", [this] { Step(-kDistanceStep, 0.f, 0.f); });
  Handler("DistanceUp", [this] { Step(kDistanceStep, 0.f, 0.f); });
  Handler("HeightDown", [this] { Step(0.f, -kHeightStep, 0.f); });
  Handler("HeightUp", [this] { Step(0.f, kHeightStep, 0.f); });
  Handler("FovDown", [this] { Step(0.f, 0.f, -kFovStep); });
  Handler("FovUp", [this] { Step(0.f, 0.f, kFovStep); });
}

void FollowSettings::Open() {
  if (SceneObject* b = back.get()) b->SetActive(false);
  if (SceneObject* p = panel.get()) p->SetActive(true);
  Refresh();
}

void FollowSettings::Close() {
  if (SceneObject* p = panel.get()) p->SetActive(false);
  if (SceneObject* b = back.get()) b->SetActive(true);
}

void FollowSettings::Step(float distance, float height, float fov) {
  SmoothFollow* f = follow.get();
  if (!f) return;
  // Zero means the setting is left alone, so its setter is not called. DistanceUp at a distance of
  // 6 asks for 7 and touches neither height nor fov.
  if (distance != 0.f) f->SetDistance(f->distance + distance);
  if (height != 0.f) f->SetHeight(f->height + height);
  if (fov != 0.f) f->SetFov(f->minFov + fov);
  Refresh();
}

namespace {
void Show(const Ref<Text>& text, const char* format, float value) {
  Text* t = text.get();
  if (!t) return;
  char buf[32];
  std::snprintf(buf, sizeof buf, format, static_cast<double>(value));
  t->SetText(buf);
}
}  // namespace

void FollowSettings::Refresh() {
  const SmoothFollow* f = follow.get();
  // Without a camera the labels keep their last text, whereas Inspect reports zeros.
  if (!f) return;
  Show(distanceText, "%.1f m", f->distance);
  Show(heightText, "%.1f m", f->height);
  Show(fovText, "%.0f deg", f->minFov);
}

void FollowSettings::Inspect(Inspection& out) const {
  const SmoothFollow* f = follow.get();
  out.Add("distance", f ? static_cast<double>(f->distance) : 0.0);
  out.Add("height", f ? static_cast<double>(f->height) : 0.0);
  out.Add("fov", f ? static_cast<double>(f->minFov) : 0.0);
}

}  // namespace pc
