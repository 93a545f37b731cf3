#pragma once
// The renderer's GLSL. See Shader.hpp for the rules that keep it portable to GLSL ES 3.00.
#include <string_view>

namespace pc::shaders {
extern const std::string_view kSurfaceVertex;    // lit and unlit surfaces, instanced
extern const std::string_view kSurfaceFragment;  // lit; with "#define UNLIT" unlit
extern const std::string_view kSkyVertex;        // one triangle over the viewport
extern const std::string_view kSkyFragment;
}  // namespace pc::shaders
