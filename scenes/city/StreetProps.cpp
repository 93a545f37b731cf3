#include "scenes/city/StreetProps.hpp"

#include <fmt/format.h>

#include "engine/anim/Animation.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Texture.hpp"
#include "game/city/Otoyol.hpp"
#include "game/city/ScrollUV_River.hpp"
#include "game/city/Spinners.hpp"
#include "game/city/TriggerAnimationController.hpp"
#include "scenes/city/CityBuilder.hpp"
#include "scenes/kit/Props.hpp"

namespace pc {
namespace {

using kit::Box;
using kit::Looks;
using kit::Marker;
using kit::Post;
using kit::Solid;

constexpr float kDoorWidth = 2.4f, kDoorHeight = 3.f;  // m
constexpr float kDoorOpenDegrees = 105.f;              // swung out, clear of the frame
constexpr float kDoorSwingSeconds = 0.9f;
constexpr float kRiverTile = 8.f;  // m of river per repeat of the water texture

struct Props {
  Scene& s;
  const CityLayout& c;
  const CityInfo& city;
  MaterialPtr cone = Looks::Lit("TrafficCone", {0.95f, 0.42f, 0.05f, 1.f});
  MaterialPtr coneBand = Looks::Glow("ConeBand", {0.95f, 0.95f, 0.95f, 1.f});
  MaterialPtr barrier = Looks::Lit("RoadworksBarrier", {0.92f, 0.8f, 0.1f, 1.f});
  MaterialPtr lorryCab = Looks::Lit("LorryCab", {0.75f, 0.12f, 0.1f, 1.f});
  MaterialPtr lorryBox = Looks::Lit("LorryBox", {0.85f, 0.86f, 0.88f, 1.f});
  MaterialPtr tyre = Looks::Lit("car-tyre", {0.1f, 0.1f, 0.1f, 1.f});
  MaterialPtr metal = Looks::Lit("Metal", {0.35f, 0.36f, 0.38f, 1.f});
  MaterialPtr doorLeaf = Looks::Lit("StationDoor", {0.1f, 0.25f, 0.6f, 1.f});
  MaterialPtr doorway = Looks::Lit("StationDoorway", {0.05f, 0.05f, 0.06f, 1.f});
  MaterialPtr sign = Looks::Glow("StationSign", {0.15f, 0.35f, 0.95f, 1.f});

  float MotorwayZ() const { return -(c.motorwayGap + c.motorwayWidth * 0.5f); }

  // Cones along the south carriageway's outer edge, closing its shoulder, with a barrier at
  // the near end. Not solid: a cone knocked is driven through, as a light plastic one is.
  SceneObject& Roadworks(SceneObject& parent, const char* name, float fromX, float toX) {
    SceneObject& works = Marker(s, &parent, name, Vec3(0.f));
    const float z = MotorwayZ() - c.motorwayWidth * 0.5f + 1.6f;
    int n = 0;
    for (float x = fromX; x <= toX; x += 6.f, ++n) {
      Post(s, &works, fmt::format("Cone{}", n), {x, 0.f, z}, 0.22f, 0.75f, cone);
      Box(s, &works, "ConeBand", {x, 0.5f, z}, {0.34f, 0.1f, 0.34f}, coneBand);
    }
    Box(s, &works, "Barrier", {fromX - 3.f, 0.6f, z + 0.3f}, {0.3f, 1.2f, 2.6f}, barrier,
        Solid::Static);
    return works;
  }

  // Two lorries parked nose to tail on the north carriageway's outer edge, near the west
  // end (the fires of motorway missions burn around the middle).
  SceneObject& Lorries(SceneObject& parent) {
    SceneObject& lorries = Marker(s, &parent, "Lorries", Vec3(0.f));
    const float z = MotorwayZ() + c.motorwayWidth * 0.5f - 1.7f;
    const float west = -c.roadWidth - 30.f;
    for (int i = 0; i < 2; ++i) {
      const float x = west + 40.f + static_cast<float>(i) * 16.f;
      SceneObject& lorry = Marker(s, &lorries, fmt::format("Lorry{}", i), {x, 0.f, z});
      Box(s, &lorry, "Box", {-1.5f, 2.1f, 0.f}, {9.f, 3.2f, 2.5f}, lorryBox, Solid::Static);
      Box(s, &lorry, "Cab", {4.4f, 1.6f, 0.f}, {2.4f, 2.6f, 2.5f}, lorryCab, Solid::Static);
      for (float wx : {-4.5f, -2.5f, 4.4f})
        for (float wz : {-1.1f, 1.1f})
          Box(s, &lorry, "Wheel", {wx, 0.5f, wz}, {1.f, 1.f, 0.4f}, tyre);
    }
    return lorries;
  }

  void Motorway() {
    SceneObject* mw = city.root->FindChild("Otoyol");
    if (!mw) return;
    SceneObject& variants = s.CreateObject("Variants", mw);
    variants.SetActive(false);  // the lists are set before Otoyol is created
    Otoyol& o = variants.Add<Otoyol>();
    const float west = -c.roadWidth - 30.f, east = c.width() + c.riverGap - 2.f;
    o.firstArray = {&Roadworks(variants, "RoadworksWest", west + 20.f, west + 80.f),
                    &Roadworks(variants, "RoadworksEast", east - 90.f, east - 30.f)};
    o.secondArray = {&Lorries(variants), &Marker(s, &variants, "Quiet", Vec3(0.f))};
    variants.SetActive(true);
  }

  // The station's front door: a leaf on a hinge in front of a dark doorway on the south
  // face, and the volume before it where the player (by car or on foot) opens it.
  void StationDoor(SceneObject& block) {
    const SceneObject* station = block.FindChild("PoliceStation");
    if (!station) return;
    const Vec3 pos = station->localPosition(), size = station->localScale();
    const float face = pos.z - size.z * 0.5f;  // the south wall, block space
    SceneObject& door = Marker(s, &block, "StationDoor", {0.f, 0.f, face});
    Box(s, &door, "Doorway", {0.f, kDoorHeight * 0.5f, -0.02f}, {kDoorWidth, kDoorHeight, 0.06f},
        doorway);
    SceneObject& hinge = Marker(s, &door, "Hinge", {-kDoorWidth * 0.5f, 0.f, -0.1f});
    Box(s, &hinge, "Leaf", {kDoorWidth * 0.5f, kDoorHeight * 0.5f, 0.f},
        {kDoorWidth, kDoorHeight, 0.08f}, doorLeaf);
    Animation& anim = door.Add<Animation>();
    anim.playAutomatically = false;
    AnimationClip open(TriggerAnimationController::kOpenClip);
    open.Euler("Hinge", {{0.f, Vec3(0.f)}, {kDoorSwingSeconds, Vec3(0.f, kDoorOpenDegrees, 0.f)}});
    AnimationClip close(TriggerAnimationController::kCloseClip);
    close.Euler("Hinge", {{0.f, Vec3(0.f, kDoorOpenDegrees, 0.f)}, {kDoorSwingSeconds, Vec3(0.f)}});
    anim.AddClip(std::move(open));
    anim.AddClip(std::move(close));
    // Ten metres out from the door and as wide as the yard's drive.
    SceneObject& volume =
        Box(s, &door, "DoorVolume", {0.f, 1.5f, -6.f}, {12.f, 3.f, 12.f}, nullptr, Solid::Trigger);
    volume.Add<TriggerAnimationController>().animasyon = &anim;
  }

  // A ventilator on the station's east wall, turning about the axis out of the wall, and a
  // sign on a post at the station yard's corner turning about its upright.
  void Spinners(SceneObject& block) {
    const SceneObject* station = block.FindChild("PoliceStation");
    if (!station) return;
    const Vec3 pos = station->localPosition(), size = station->localScale();
    SceneObject& fan = Marker(s, &block, "Ventilator", {pos.x + size.x * 0.5f + 0.15f, 7.f, pos.z});
    fan.SetLocalRotation(AngleAxis(90.f, Up()));  // its depth axis out of the wall, east
    Box(s, &fan, "Hub", Vec3(0.f), {0.4f, 0.4f, 0.3f}, metal);
    for (int k = 0; k < 3; ++k) {
      SceneObject& arm = Marker(s, &fan, fmt::format("Blade{}", k), Vec3(0.f));
      arm.SetLocalRotation(AngleAxis(120.f * static_cast<float>(k), Forward()));
      Box(s, &arm, "Blade", {0.f, 0.7f, 0.f}, {0.32f, 1.2f, 0.05f}, metal);
    }
    fan.Add<Donme>().donusHizi = 240.f;  // a ventilator's brisk turn

    const float half = c.blockSize * 0.5f;
    const Vec3 base(-half + c.sidewalk + 2.f, 0.f, -half + c.sidewalk + 2.f);
    Post(s, &block, "SignPost", base, 0.08f, 4.f, metal, Solid::Static);
    SceneObject& turning = Marker(s, &block, "TurningSign", base + Vec3(0.f, 4.6f, 0.f));
    Box(s, &turning, "Panel", Vec3(0.f), {2.2f, 0.9f, 0.12f}, sign);
    turning.Add<city::Rotate>();
  }

  // The river gets a water material of its own (a texture that tiles every kRiverTile
  // metres), flowing north along the river with a slight drift across it.
  void River() {
    SceneObject* river = city.root->FindChild("River");
    MeshRenderer* r = river ? river->Get<MeshRenderer>() : nullptr;
    if (!r || !r->material) return;
    auto water = std::make_shared<Material>(*r->material);
    water->name = "FlowingWater";
    water->texture = std::make_shared<Texture>(textures::Water(), "river-water");
    water->color = {0.75f, 0.9f, 1.f, 0.85f};
    const Vec3 size = river->localScale();
    water->textureScale = {size.x / kRiverTile, size.z / kRiverTile};
    r->material = water;
    ScrollUV_River& flow = river->Add<ScrollUV_River>();
    flow.horizontalScrollSpeed = 0.02f;
    flow.verticalScrollSpeed = 0.25f;
  }

  void Build() {
    Motorway();
    if (SceneObject* block =
            city.root->FindChild(fmt::format("Block_{}_{}", c.stationColumn, c.stationRow))) {
      StationDoor(*block);
      Spinners(*block);
    }
    River();
  }
};

}  // namespace

void BuildStreetProps(Scene& scene, const CityLayout& layout, const CityInfo& city) {
  if (!city.root) return;
  Props{scene, layout, city}.Build();
}

}  // namespace pc
