#include "game/vehicle/SpeedReadout.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "engine/ui/Text.hpp"
#include "engine/vehicle/CarController.hpp"
#include "engine/vehicle/MotorbikeController.hpp"

namespace pc {

void SpeedReadout::SetUnit(std::string unit) {
  unit_ = std::move(unit);
  // At once, on screen or not: the speed last shown (0 before the first frame, as built).
  if (Text* t = text.get()) t->SetText(fmt::format("{} {}", std::max(shown_, 0), unit_));
}

void SpeedReadout::OnFrame() {
  const CarController* c = car.get();
  const MotorbikeController* b = bike.get();
  Text* t = text.get();
  if ((!c && !b) || !t) return;
  const int kmh = static_cast<int>(std::lround(std::fabs(b ? b->speedKmh() : c->speedKmh())));
  if (kmh == shown_) return;
  shown_ = kmh;
  t->SetText(fmt::format("{} {}", kmh, unit_));
}

}  // namespace pc
