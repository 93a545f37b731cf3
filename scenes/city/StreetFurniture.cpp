/*
 * Furnishes the city block by block, placing everything as an offset from the block's centre.
 * Build makes the containers and finds the lamp's light first, because the placing methods depend
 * on them, then walks the grid column by column. The running block number goes into names, picks
 * the blocks with cones and turns the trees, so no random draws are needed and the result repeats.
 */
#include "scenes/city/StreetFurniture.hpp"

#include <algorithm>
#include <array>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Content.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/city/SokakLambasi.hpp"
#include "scenes/kit/Models.hpp"
#include "scenes/kit/Props.hpp"

namespace pc {
namespace {

using kit::AttachModel;
using kit::Looks;
using kit::ModelAnchor;

// One side of a block: the point on the block's edge at the side's middle (block space),
// the way out to the road, and the way along the kerb.
struct Side {
  Vec3 edge;
  Vec3 out;
  Vec3 along;
};

// `half` is half the block's size. The order is -z, +z, -x, +x, and Build numbers the benches by
// it. `along` points the positive way on opposite sides alike, so it does not run round the block.
std::array<Side, 4> Sides(float half) {
  return {{{{0.f, 0.f, -half}, Back(), Right()},
           {{0.f, 0.f, half}, Forward(), Right()},
           {{-half, 0.f, 0.f}, Left(), Forward()},
           {{half, 0.f, 0.f}, Right(), Forward()}}};
}

// Where the lamp model's light is, in its own space (models.json, made with the model).
Vec3 LampLight(const Model& lamp) {
  if (const auto index = LoadContentJson("models/models.json")) {
    const nlohmann::json& light = (*index)["models"]["street-lamp"]["light"];
    std::array<float, 3> p{};
    bool ok = light.is_array() && light.size() == 3;
    for (std::size_t k = 0; ok && k < 3; ++k) ok = JsonFloat(light[k], p[k]);
    if (ok) return {p[0], p[1], p[2]};
    log::Error("models/models.json: the street lamp has no \"light\" [x, y, z]");
  }
  // Without a usable entry the top middle of the model's bounds serves as the light, and the lamps
  // are still built.
  return {lamp.bounds.center().x, lamp.bounds.max.y, lamp.bounds.center().z};
}

// The first three members are filled by position in BuildStreetFurniture, so a new member belongs
// after them, with a default. The references are borrowed for the length of that call.
struct Furnisher {
  Scene& s;
  const CityLayout& c;
  const FurnitureLayout& f;
  SceneObject* root = nullptr;
  SceneObject* lamps = nullptr;
  SceneObject* benches = nullptr;
  SceneObject* cones = nullptr;
  SceneObject* trees = nullptr;
  MaterialPtr lampGlow = Looks::Glow("LampGlow", {1.f, 0.92f, 0.7f, 1.f});
  Vec3 light{0.f};  // the lamp model's light, model space
  int lampCount = 0;

  // A static box collider of the model's size on `o` (it stands on o's origin).
  static void SolidBox(SceneObject& o, const kit::AttachedModel& m, float shrink = 0.9f) {
    // The shrink applies to all three sizes but the centre stays at half the full height: a model
    // 1 m tall gets a box from 0.05 to 0.95 m.
    o.Add<BoxCollider>(m.size * shrink, Vec3(0.f, m.size.y * 0.5f, 0.f));
  }

  void Lamp(const Vec3& at, const Vec3& out) {
    SceneObject& lamp = s.CreateObject(fmt::format("StreetLamp{}", lampCount++), lamps);
    lamp.SetLocalPosition(at);
    const kit::AttachedModel m = AttachModel(s, lamp, "street-lamp",
                                             {.height = f.lampHeight,
                                              .anchor = ModelAnchor::Base,
                                              .name = "Model",
                                              .drawDistance = f.lampDrawDistance});
    // Turned so that the arm reaches out over the road.
    const Vec3 arm = light - m.anchor;
    // The turn is the difference of two headings: an arm that heads 90 degrees in the model and a
    // road at 180 need a turn of 90.
    lamp.SetLocalRotation(AngleAxis(Heading(out) - Heading(arm), Up()));
    // The glow sits 5 cm under the light and is the lamp's child, so it turns and falls with the
    // post.
    kit::Box(s, &lamp, "LampGlow", m.ToParent(light) - Vec3(0.f, 0.05f, 0.f),
             Vec3(0.3f, 0.05f, 0.45f), lampGlow);
    // The post: a kinematic body until the player's car knocks it loose.
    auto& body = lamp.Add<Rigidbody>(f.lampMass);
    body.SetKinematic(true);
    body.SetInterpolation(Interpolation::Interpolate);
    // A slim box of the full height, not the model's width, so that the arm over the road blocks
    // no car.
    lamp.Add<BoxCollider>(Vec3(0.25f, m.size.y, 0.25f), Vec3(0.f, m.size.y * 0.5f, 0.f));
    lamp.Add<SokakLambasi>();
  }

  // The bench stands at the middle of its side, moved in from the edge: with a block of 60 m and
  // an inset of 3 m, 27 m from the centre.
  void Bench(const Side& side, const Vec3& centre, int index) {
    const Vec3 at = centre + side.edge - side.out * f.benchInset;
    SceneObject& bench = s.CreateObject(fmt::format("Bench{}", index), benches);
    bench.SetLocalPosition(at);
    // The bench's length (the model's x) along the kerb, facing the road.
    bench.SetLocalRotation(LookRotation(side.out));
    SolidBox(bench, AttachModel(s, bench, "bench", {.drawDistance = f.smallDrawDistance}));
    SceneObject& bin = s.CreateObject(fmt::format("Bin{}", index), benches);
    // The bin is nearer the kerb than the bench and shifted along it, so the two stand apart.
    bin.SetLocalPosition(centre + side.edge - side.out * f.binInset + side.along * f.binAlong);
    SolidBox(bin, AttachModel(s, bin, "bin", {.drawDistance = f.smallDrawDistance}));
  }

  void Cones(const Vec3& corner, const Vec3& inward, int block) {
    for (int k = 0; k < 3; ++k) {
      SceneObject& cone = s.CreateObject(fmt::format("Cone{}_{}", block, k), cones);
      // `inward` is a unit direction, which puts the cones 1.2, 2.1 and 3.0 m from the corner.
      cone.SetLocalPosition(corner + inward * (1.2f + 0.9f * static_cast<float>(k)) +
                            Vec3(0.f, 0.1f, 0.f));
      const kit::AttachedModel m =
          AttachModel(s, cone, "cone", {.drawDistance = f.smallDrawDistance});
      // Left dynamic from the start, unlike a lamp's post, so any push moves a cone.
      cone.Add<Rigidbody>(f.coneMass).SetInterpolation(Interpolation::Interpolate);
      cone.Add<BoxCollider>(Vec3(m.size.x * 0.6f, m.size.y, m.size.z * 0.6f),
                            Vec3(0.f, m.size.y * 0.5f, 0.f));
    }
  }

  void Trees(const Vec3& centre, int block) {
    const float inner = c.blockSize - 2.f * c.sidewalk;
    // Half the side of the square the four trees stand on. A block of 60 m with 3 m sidewalks has
    // a yard of 54 m, and a spread of 0.28 puts each tree 7.56 m from the centre on both axes.
    const float d = inner * f.treeSpread * 0.5f;
    int k = 0;
    for (const Vec2 o : {Vec2(-1.f, -1.f), Vec2(1.f, -1.f), Vec2(1.f, 1.f), Vec2(-1.f, 1.f)}) {
      SceneObject& tree = s.CreateObject(fmt::format("Tree{}_{}", block, k++), trees);
      tree.SetLocalPosition(centre + Vec3(o.x * d, 0.12f, o.y * d));
      // `k` was already raised while naming the tree, so it runs from 1 to 4 here: block 2 gets
      // 59, 96, 133 and 170 degrees.
      tree.SetLocalRotation(AngleAxis(static_cast<float>(37 * k + 11 * block), Up()));
      const kit::AttachedModel m = AttachModel(
          s, tree, "tree", {.height = f.treeHeight, .drawDistance = f.treeDrawDistance});
      // Just the trunk is solid; the crown can be passed through.
      tree.Add<BoxCollider>(Vec3(0.4f, m.size.y, 0.4f), Vec3(0.f, m.size.y * 0.5f, 0.f));
    }
  }

  // The four vehicle models parked nose to tail along the car park's south kerb.
  void ParkedVehicles(const Vec3& centre) {
    SceneObject& row = s.CreateObject("ParkedVehicles", root);
    const float inner = c.blockSize - 2.f * c.sidewalk;
    float x = -inner * 0.5f + 2.f;
    const float z = -inner * 0.5f + 2.5f;
    for (const char* name : {"bus", "truck", "van", "small-car"}) {
      SceneObject& v = s.CreateObject(fmt::format("Parked-{}", name), &row);
      const ModelPtr m = kit::SharedModel(name);
      // Measured along the model's z, which the rotation below lays along the kerb.
      const float length = m->bounds.max.z - m->bounds.min.z;
      v.SetLocalPosition(centre + Vec3(x + length * 0.5f, 0.12f, z));
      v.SetLocalRotation(LookRotation(Right()));
      SolidBox(v, AttachModel(s, v, name, {.drawDistance = f.vehicleDrawDistance}));
      // `x` is the rear end of the next vehicle, 1.5 m beyond this one's front. After an 11 m bus,
      // a 7 m truck has its middle 12.5 + 3.5 = 16 m from where the bus began. The yard has to be
      // long enough for the whole row.
      x += length + 1.5f;
    }
  }

  void Build(SceneObject& city) {
    root = &s.CreateObject("StreetFurniture", &city);
    lamps = &s.CreateObject("StreetLamps", root);
    benches = &s.CreateObject("Benches", root);
    cones = &s.CreateObject("Cones", root);
    trees = &s.CreateObject("Trees", root);
    light = LampLight(*kit::SharedModel("street-lamp"));
    const float half = c.blockSize * 0.5f;
    // Rounded down, with at least one lamp: 60 m at a spacing of 25 gives 2, and a spacing longer
    // than the block gives 1.
    const int perSide = std::max(1, static_cast<int>(c.blockSize / c.lampSpacing));
    int block = 0;
    for (int col = 0; col < c.columns; ++col)
      for (int row = 0; row < c.rows; ++row, ++block) {
        const Vec3 centre = c.BlockCenter(col, row);
        int side = 0;
        for (const Side& sd : Sides(half)) {
          for (int k = 0; k < perSide; ++k) {
            // Each lamp stands in the middle of its equal share of the side, so none lands on a
            // corner where two sides would double up. Two lamps on 60 m stand at -15 and 15.
            const float t =
                -half + (static_cast<float>(k) + 0.5f) * c.blockSize / static_cast<float>(perSide);
            Lamp(centre + sd.edge - sd.out * f.lampInset + sd.along * t, sd.out);
          }
          // Four numbers per block keep the names unique: block 2, side 3 is Bench11.
          Bench(sd, centre, block * 4 + side++);
        }
        // Zero or less turns the cones off and must be tested first, as the remainder by zero is
        // undefined. With 3, blocks 1, 4, 7 and so on get a group.
        if (f.coneEvery > 0 && block % f.coneEvery == 1) {
          const Vec3 corner = centre + Vec3(-half + 0.6f, 0.f, -half + 0.6f);
          Cones(corner, Right(), block);
        }
        const bool station = col == c.stationColumn && row == c.stationRow;
        const bool parking = col == c.parkingColumn && row == c.parkingRow;
        if (parking) ParkedVehicles(centre);
        // The station and the car park keep their yards free of trees, as do blocks with fewer
        // than three lots a side.
        if (!station && !parking && c.lotsPerSide >= 3) Trees(centre, block);
      }
  }
};

}  // namespace

// Each call adds a full new set under `city`, so call it once per city.
void BuildStreetFurniture(Scene& scene, SceneObject& city, const CityLayout& layout,
                          const FurnitureLayout& furniture) {
  Furnisher{scene, layout, furniture}.Build(city);
}

}  // namespace pc
