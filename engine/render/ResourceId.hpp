#pragma once
#include <cstdint>

namespace pc {
// A number that names one mesh or texture for the process's life (never reused, unlike an
// address), so the renderer's GPU caches cannot mistake a new resource for a dead one.
// Main thread only.
uint64_t NextRenderResourceId();
}  // namespace pc
