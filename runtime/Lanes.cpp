#include "runtime/Lanes.h"

namespace korvane {

namespace {
bool g_lanesAllowed = true;
}  // namespace

void allowLanes(bool allowed) { g_lanesAllowed = allowed; }

#ifdef KORVANE_EIGHT_LANES
bool lanesAvailable() { return g_lanesAllowed && __builtin_cpu_supports("avx2"); }
#else
bool lanesAvailable() { return false; }
#endif

}  // namespace korvane
