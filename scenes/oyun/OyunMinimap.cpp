#include "scenes/oyun/OyunMinimap.hpp"

#include <memory>

#include "engine/ui/UiRect.hpp"
#include "game/city/Minimap.hpp"
#include "game/gameplay/missions/GuidanceTarget.hpp"
#include "scenes/kit/Ui.hpp"

namespace pc {
namespace {

constexpr Vec2 kTopLeft{0.f, 1.f};
// The map's square: right of the equipment block (which ends 384 units from the left) and
// below the report banner (150 units from the top). The button hangs under it.
constexpr Vec2 kMapCentre{515.f, -275.f};
constexpr float kMapSize = 230.f;
constexpr Vec2 kButtonCentre{455.f, -425.f};
constexpr Vec2 kButtonSize{110.f, 56.f};

}  // namespace

void BuildOyunMinimap(Scene& s, const CityInfo& city, const PatrolCars& cars,
                      const PoliceMotorbike& bike, const OfficerHandles& officer,
                      GuidanceTarget& guidance, const OyunHud& hud) {
  // Under every other canvas of the scene (the interface is order 0).
  SceneObject& canvas = kit::ScreenCanvas(s, "MinimapCanvas", -1);
  Minimap& m = canvas.Add<Minimap>();
  m.city = std::make_shared<const CityMap>(BuildCityMap(LoadCityLayout()));
  m.look = LoadMinimapLook();
  m.guidance = &guidance;
  // In the car, on the motorbike, else on foot.
  m.follow = {{cars.car, cars.driver}, {bike.root, bike.driver}, {officer.root, officer.root}};
  for (const Vec3& at : city.intersections) m.lights.push_back(MinimapLight{at, {}, {}, {}});
  m.showWith = hud.canvas1;
  // It gives way to the panels that reach into its corner for a moment: the water view's
  // arrows, the call prompt, the equipment keys' help and the wheel sets.
  m.hideWhile = {hud.waterAim.panel, hud.callPrompt};
  for (const char* panel : {"Equipment/Help", "Equipment/WheelSets"})
    if (SceneObject* p = hud.driving ? hud.driving->FindChild(panel) : nullptr)
      m.hideWhile.emplace_back(p);

  SceneObject& map = s.CreateObject("Map", &canvas);
  UiRect& mapRect = map.Add<UiRect>();
  mapRect.Place(kTopLeft, kMapCentre, Vec2(kMapSize));
  map.Add<MinimapView>().source = &m;
  m.map = &map;

  Button& toggle =
      kit::PushButton(s, canvas, "MapButton", "MAP", kTopLeft, kButtonCentre, kButtonSize, &canvas,
                      "ToggleMinimap", kit::colors::kButtonGrey, "minimap");
  if (SceneObject* caption = toggle.object().FindChild("Text"))
    if (Text* t = caption->Get<Text>()) t->fontSize = 28.f;
  m.button = &toggle.object();
  // The target marker is not kept off the map: drawn over it, it keeps pointing true.
}

}  // namespace pc
