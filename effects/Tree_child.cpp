/*
 * Grows one tube a vertex at a time in a routine, and wakes the child nodes from inside that
 * routine. Waking sizes the vertex list and gathers the children; starting launches the growth. A
 * parent writes the start values into a child and then enables it, so the whole tree unfolds
 * through these handovers.
 */
#include "effects/Tree_child.h"

#include "effects/TubeList.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Tree_child) {
  r.field("startPos", &Tree_child::startPos);
  r.field("startRadius", &Tree_child::startRadius);
  r.field("randSize", &Tree_child::randSize);
  r.field("heighRand", &Tree_child::heighRand);
}

// Runs while the component is still disabled, so a waiting node is ready when its parent
// enables it.
void Tree_child::awake() {
  rng.setSeed(static_cast<uint64_t>(engine().random().range(0, 0x7fffffff)));
  tr = tube::requireTube(*this, "Tree_child");
  if (tr) tr->vertices.assign(static_cast<size_t>(vertexCount), tv::TubeVertex(tv::Vec3(0), 0, tube::kRed));
  children_scripts.clear();
  for (tv::Transform* child : transform()->children())
    if (auto* node = child->gameObject()->getComponent<Tree_child>()) children_scripts.emplace_back(node);
}

void Tree_child::start() {
  // Without a tube renderer no growth runs, so this node does not enable its children either.
  if (tr) startRoutine(Grow_Incrementally());
}

tv::Routine Tree_child::Grow_Incrementally() {
  co_await tv::wait::endOfFrame();
  float x = rng.range(0.0f, 100.0f), y = rng.range(0.0f, 100.0f), z = rng.range(0.0f, 100.0f);
  tv::Vec3 tip = startPos;
  for (int i = 0; i < vertexCount; ++i) {
    // Step i of 100 stops just short of the end: i = 99 gives 99 percent of the way to endRadius.
    const float radius = tube::stepRadius(startRadius, endRadius, i, vertexCount);
    tube::fillFrom(tr->vertices, i, tv::TubeVertex(tip, radius, tube::kRed));
    x += perlinIncrement;
    y += perlinIncrement;
    z += perlinIncrement;
    tip += tube::noiseWalk(x, y, z, randSize, heighRand, randSize);
    // One child per step from step 67 on: child 0 at i = 67, child 1 at i = 68. The steps up to 99
    // leave room for 33 children.
    if (i >= 67 && branchCount < static_cast<int>(children_scripts.size())) {
      if (Tree_child* next = children_scripts[static_cast<size_t>(branchCount)].get()) {
        // These values must be in place before setEnabled, because the child's growth begins from
        // them.
        next->startPos = tip;
        next->startRadius = radius * 1.2f;
        next->randSize = randSize * 0.95f;
        next->heighRand = heighRand * 0.6f;
        next->setEnabled(true);
      }
      // Counted even when the reference is empty, so a lost child costs one step and does not
      // block those after it.
      ++branchCount;
    }
    co_await tv::wait::seconds(stepInterval);
  }
}
