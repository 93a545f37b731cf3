#pragma once
// The dispatch side of the gameplay scene: the call generator with its suspect templates
// of all four kinds (trucks, men and women on foot, cars), the routes the suspect vehicles
// drive, and the pedestrians walking the sidewalks.
#include "engine/core/Scene.hpp"
#include "scenes/city/CityBuilder.hpp"
#include "scenes/oyun/OyunHud.hpp"

namespace pc {

class Soygun;

struct BuiltDispatch {
  SceneObject* root = nullptr;  // "Dispatch", carrying Soygun
  Soygun* soygun = nullptr;
};

// The generator's object is created first so that the prompt's buttons can name it; fill
// it once the screens exist.
SceneObject& CreateDispatchObject(Scene& s);
BuiltDispatch BuildDispatch(Scene& s, SceneObject& dispatch, const CityInfo& city,
                            const OyunHud& hud, SceneObject* playerCar);
// People walking the sidewalk loops (not suspects: nobody arrests them).
void BuildPedestrians(Scene& s, const CityInfo& city, int count);

}  // namespace pc
