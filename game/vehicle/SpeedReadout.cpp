#include "game/vehicle/SpeedReadout.hpp"

#include <cmath>

#include <fmt/format.h>

#include "engine/ui/Text.hpp"
#include "engine/vehicle/CarController.hpp"
#include "engine/vehicle/MotorbikeController.hpp"

namespace pc {

void SpeedReadout::OnFrame() {
  const CarController* c = car.get();
  const MotorbikeController* b = bike.get();
  Text* t = text.get();
  if ((!c && !b) || !t) return;
  const int kmh = static_cast<int>(std::lround(std::fabs(b ? b->speedKmh() : c->speedKmh())));
  if (kmh == shown_) return;
  shown_ = kmh;
  t->SetText(fmt::format("{} km/h", kmh));
}

}  // namespace pc
