// Model files through assimp, as OBJ text (the format the game ships): a model that loads
// has parts whose meshes pass their own validation (the renderer's contract), in either
// way of merging materials; one that does not says why.
#include <cstdlib>

#include "engine/render/ModelFile.hpp"
#include "fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const pc::ModelMerge merge : {pc::ModelMerge::Palette, pc::ModelMerge::ByMaterial}) {
    const pc::ModelLoad r = pc::ParseModel(pc::fuzz::Text(data, size), "obj", "fuzz", {merge});
    if (!r) {
      if (r.error.empty()) std::abort();
      continue;
    }
    if (r.model->parts.empty()) std::abort();
    for (const pc::ModelPart& p : r.model->parts)
      if (!p.mesh || !p.material || !p.mesh->data().Validate().empty()) std::abort();
  }
  return 0;
}
