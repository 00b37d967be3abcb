/*
 * Runs several growth routines side by side on one component, each filling the tube whose child
 * index is its branch number. The trunk is branch 0; in the second half of any growth a random
 * draw may start another through Grow_Incrementally, which checks the tube first. All routines
 * share the branch counter and the random source, so waking must have filled the tube list before
 * the first growth.
 */
#include "effects/Tree_parent.h"

#include "effects/TubeList.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Tree_parent) {}

namespace {
constexpr int kMaxBranches = 5;
constexpr int kMaxSubBranches = 9;
}  // namespace

void Tree_parent::awake() {
  rng.setSeed(static_cast<uint64_t>(engine().random().range(0, 0x7fffffff)));
  tr.clear();
  for (tv::Transform* child : transform()->children()) {
    auto* t = child->gameObject()->getComponent<tv::TubeRenderer>();
    if (t) t->vertices.assign(static_cast<size_t>(vertexCount), tv::TubeVertex(tv::Vec3(0), 1, tube::kRed));
    // A child without a tube still gets a null entry, so a branch number stays equal to its child
    // index.
    tr.push_back(t);
  }
}

void Tree_parent::start() { Grow_Incrementally(0, 20, 1, tv::Vec3(0)); }

void Tree_parent::Grow_Incrementally(int b, float startRadius, float endRadius, tv::Vec3 startPosition) {
  // Covers a negative number, too few children and a child without a tube; growth itself indexes
  // the list unchecked.
  if (b < 0 || b >= static_cast<int>(tr.size()) || !tr[static_cast<size_t>(b)]) {
    engine().log().warn("Tree_parent on " + gameObject()->name + ": no tube child for branch " + std::to_string(b) +
                        ", it does not grow");
    return;
  }
  startRoutine(growth(b, startRadius, endRadius, startPosition));
}

// The start position is taken by value because the routine outlives the call that began it.
tv::Routine Tree_parent::growth(int b, float R, float r, tv::Vec3 s) {
  engine().log().info("Tree_parent branch " + std::to_string(b));
  float x = rng.range(0.0f, 100.0f), y = rng.range(0.0f, 100.0f), z = rng.range(0.0f, 100.0f);
  engine().log().info("Tree_parent x " + std::to_string(x));
  int subBranches = 0;
  tv::Vec3 tip = s;
  for (int i = 0; i < vertexCount; ++i) {
    auto* t = tr[static_cast<size_t>(b)];
    tube::fillFrom(t->vertices, i, tv::TubeVertex(tip, tube::stepRadius(R, r, i, vertexCount), tube::kRed));
    x += 0.1f;
    y += 0.1f;
    z += 0.1f;
    tip += tube::noiseWalk(x, y, z, 20, 5, 20);
    // Drawn every step, so the odds stay one in five per step of the second half.
    if (rng.value() < 0.2f && branchCount < kMaxBranches && i >= 51) {
      // Raised before the call, so the first branch is number 1, next to the trunk at 0. A number
      // whose tube is missing is still used up.
      ++branchCount;
      ++subBranches;
      // A branch starts 5 thinner than its parent started, not than the parent is at this point:
      // trunk 20, its branch 15, a branch of that 10.
      if (subBranches <= kMaxSubBranches) Grow_Incrementally(branchCount, R - 5, 1, tip);
    }
    co_await tv::wait::seconds(0.03f);
  }
}
