#pragma once
// The list rules every grown tube shares (vines, tubes, trees, rails): a list is made once at
// set-up, entries are replaced whole, and the part not yet grown sits collapsed on the newest
// vertex so the renderer draws nothing past the tip.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/TubeRenderer.h"

namespace tube {

inline constexpr tv::Color kRed{1, 0, 0, 1};
inline constexpr tv::Color kWhite{1, 1, 1, 1};

// Slot `from` and every later slot get `v`.
void fillFrom(std::vector<tv::TubeVertex>& list, int from, const tv::TubeVertex& v);

// The radius of step i of n, heading from `start` toward `end`.
float stepRadius(float start, float end, int i, int n);

// One step of a noise walk from the coordinates (x, y, z): sideways offsets centred on 0 and a
// climb that is almost never negative.
tv::Vec3 noiseWalk(float x, float y, float z, float sideX, float up, float sideZ);

// The tube renderer on the behaviour's object; null after one log line naming the behaviour.
tv::TubeRenderer* requireTube(tv::Component& who, const std::string& what);

}  // namespace tube
