#pragma once
#include <cstdint>

namespace pc {

// What the last frame cost. Draw calls count every glDraw* (the sky's too).
struct RenderStats {
  int64_t drawCalls = 0;
  int64_t triangles = 0;
  int64_t instances = 0;         // mesh instances drawn, over all cameras
  int64_t culled = 0;            // instances left out by the view frustum
  int cameras = 0;               // cameras that drew
  int lights = 0;                // spot and point lights in range of some camera's view
  double cpuMilliseconds = 0.0;  // main-thread time in Renderer::Render
};

}  // namespace pc
