#pragma once
// The "Garage" scene: the menu every game starts from. The showroom hall with the thirteen
// car models on a turntable, the Garage (balance, buying, the three modes) on the object
// "Garage", the Showroom (which car is on show, its price, the chosen car) on "Showroom",
// the screen "GarageCanvas" and the sounds under "Sounds".
//
// Paths a script may use: "Garage" and "Showroom" for their handlers; the buttons
// "GarageCanvas/Back", "Next", "BuyButton", "Buton4", "FreeDrive", "Missions", "Parking",
// "ExitGame", "RateGame", "PolicyPrivacy", "NotEnough/Window/Close"; the models
// "Showroom3D/Turntable/Cars/car1" ... "car13".
namespace pc {
class Scene;
void BuildGarageScene(Scene& scene);
}  // namespace pc
