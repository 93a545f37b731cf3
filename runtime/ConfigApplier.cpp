/*
 * Carries optional config values into the running game by two routes. Bindings and dead zones are
 * written straight to the control map by a free function, while the camera values are copied into
 * a system registered with the engine. That system waits for a pending flag, raised at
 * construction and at each scene unloading, and then writes the values into the cameras it finds.
 */
#include "runtime/ConfigApplier.hpp"

#include <fmt/format.h>

#include "engine/character/WalkCamera.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/ControlMap.hpp"
#include "engine/vehicle/ChaseCamera.hpp"
#include "game/vehicle/SmoothFollow.hpp"

namespace pc {

void ApplyControlSettings(const ControlSettingsConfig& s, ControlMap& controls) {
  if (s.stickDeadZone) controls.settings.stickDeadZone = *s.stickDeadZone;
  if (s.triggerDeadZone) controls.settings.triggerDeadZone = *s.triggerDeadZone;
  if (!s.bindings) return;
  std::string table;
  for (const std::string& line : *s.bindings) table += line + "\n";
  const ControlTable parsed = ParseControlTable(table);
  for (const std::string& e : parsed.errors) log::Warningf("Config: controls.bindings: {}", e);
  if (parsed.bindings.empty()) {
    log::Warning("Config: controls.bindings binds nothing; the default bindings stay");
    return;
  }
  controls.SetBindings(parsed.bindings);
  log::Infof("Config: {} control bindings from the config file", parsed.bindings.size());
}

ConfigApplier::ConfigApplier(Engine& engine, CameraSettingsConfig camera)
    : engine_(engine), camera_(camera) {
  engine_.AddSystem(this);
}

// Unregisters so that the engine keeps no pointer to a dead system; the engine is held by
// reference and must outlive this object.
ConfigApplier::~ConfigApplier() {
  engine_.RemoveSystem(this);
}

void ConfigApplier::BeginFrame(Engine& engine) {
  if (!pending_) return;
  pending_ = false;
  ApplyCameras(engine);
}

int ConfigApplier::ApplyCameras(Engine& engine) const {
  const CameraSettingsConfig& c = camera_;
  int changed = 0;
  if (c.chaseDistance || c.chaseHeight)
    for (ChaseCamera* cam : engine.FindAll<ChaseCamera>(true)) {
      if (c.chaseDistance) cam->distance = *c.chaseDistance;
      if (c.chaseHeight) cam->height = *c.chaseHeight;
      ++changed;
    }
  // The patrol cars' follow camera: its height is over its aim point.
  if (c.chaseDistance || c.chaseHeight)
    for (SmoothFollow* cam : engine.FindAll<SmoothFollow>(true)) {
      if (c.chaseDistance) cam->distance = *c.chaseDistance;
      // The configured height is measured from the target's origin, so the aim offset is taken
      // off: a setting of 3 with an offset.y of 1 stores 2, and offset plus height make 3 again.
      if (c.chaseHeight) cam->height = *c.chaseHeight - cam->offset.y;
      ++changed;
    }
  if (c.walkDistance || c.walkHeight || c.walkTurnSpeed)
    for (WalkCamera* cam : engine.FindAll<WalkCamera>(true)) {
      if (c.walkDistance) cam->distance = *c.walkDistance;
      if (c.walkHeight) cam->height = *c.walkHeight;
      if (c.walkTurnSpeed) cam->turnSpeed = *c.walkTurnSpeed;
      ++changed;
    }
  return changed;
}

}  // namespace pc
