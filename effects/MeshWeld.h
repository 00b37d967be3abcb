#pragma once
// Welding a mesh's face corners back into positions: the distinct positions in order of first
// appearance (exact equality), each listing every vertex within 0.00001 of it. A spatial hash
// keeps it near-linear; the result is the one a full pairwise comparison gives.
#include <vector>

#include "engine/core/Math.h"

namespace weld {

struct Welded {
  std::vector<tv::Vec3> uniqueVertices;
  std::vector<std::vector<int>> uniqueIndices;
};

Welded weldVertices(const std::vector<tv::Vec3>& vertices);

// Every listed vertex takes its distinct position; where two lists share a vertex the later
// position decides. Vertices no list names keep theirs.
void writeWelded(const Welded& w, std::vector<tv::Vec3>& vertices);

}  // namespace weld
