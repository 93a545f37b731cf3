// Meshes in JSON: a mesh that loads passes its own validation (the renderer's contract).
#include <cstdlib>

#include "engine/render/MeshJson.hpp"
#include "fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const pc::MeshLoad r = pc::ParseMeshJson(pc::fuzz::Text(data, size), "fuzz");
  if (r && !r.mesh->data().Validate().empty()) std::abort();
  if (!r && r.error.empty()) std::abort();
  return 0;
}
