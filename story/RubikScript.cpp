/*
 * Sorts its children by name into pivots and blocks, then turns the cube layer by layer while the
 * whole of it tumbles slowly. Keys, the scramble routine and every frame of update ask for turns
 * through Set_ChildCubes_To_ParentPivot, which hangs one layer on a pivot and starts turn. The
 * rotating flag, raised there and lowered in turn, allows one layer at a time and drops requests
 * made meanwhile.
 */
#include "story/RubikScript.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(RubikScript) {
  r.field("blocks", &RubikScript::blocks);
  r.field("pivots", &RubikScript::pivots);
}

void RubikScript::awake() {
  blocks.clear();
  pivots.clear();
  for (tv::Transform* c : transform()->children()) {
    const std::string& n = c->gameObject()->name;
    // A pivot's number is its place among the pivot children, and its axis and layer follow from
    // that number, so the order of the children matters.
    if (tv::format::contains(n, "PIVOT"))
      pivots.emplace_back(c->gameObject());
    else if (tv::format::contains(n, "Cube"))
      blocks.emplace_back(c->gameObject());
  }
  if (pivots.size() != kPivots)
    engine().log().warn("RubikScript on " + gameObject()->name + ": " + std::to_string(pivots.size()) +
                        " pivots, the cube turns only the ones it has");
}

void RubikScript::start() { startRoutine(scramble()); }

int RubikScript::RandomPivot() {
  // Rounding makes the end pivots half as likely: 0 comes only from 0 to 0.5, while 1 comes from
  // 0.5 to 1.5.
  return static_cast<int>(tv::math::roundHalfEven(engine().random().range(0.0f, 8.0f)));
}

void RubikScript::update() {
  tv::Engine& e = engine();
  if (tv::Input* in = e.service<tv::Input>()) {
    for (int k = 0; k < kPivots; ++k)
      if (in->getKeyDown(std::to_string(k + 1))) Set_ChildCubes_To_ParentPivot(k, true);
    if (in->getKeyDown("space")) Set_ChildCubes_To_ParentPivot(RandomPivot(), true);
  }
  // The slow tumble: about its own z, then y, then x, each by its own random pace.
  const float dt = e.time().deltaTime();
  tv::Transform* t = transform();
  t->rotate(tv::Vec3(0, 0, dt * e.random().value() * 10));
  t->rotate(tv::Vec3(0, dt * e.random().value() * 10, 0));
  t->rotate(tv::Vec3(dt * e.random().value() * 10, 0, 0));
  // Asks on every frame, so a new random turn follows as soon as the last one ends. A key gets its
  // way only on a frame when no layer is turning.
  Set_ChildCubes_To_ParentPivot(RandomPivot(), true);
}

tv::Routine RubikScript::scramble() {
  for (int i = 0; i < kScrambleTurns; ++i) {
    Set_ChildCubes_To_ParentPivot(RandomPivot(), false);
    co_await tv::wait::realSeconds(3 * engine().time().deltaTime());
  }
}

void RubikScript::Set_ChildCubes_To_ParentPivot(int pivotNum, bool showTransition) {
  if (rotating) return;
  tv::GameObject* pivot = pivotNum >= 0 && pivotNum < static_cast<int>(pivots.size())
                              ? pivots[static_cast<size_t>(pivotNum)].get()
                              : nullptr;
  if (!pivot) {
    if (!warned_)
      engine().log().warn("RubikScript on " + gameObject()->name + ": no pivot " + std::to_string(pivotNum));
    warned_ = true;
    return;
  }
  rotating = true;
  const int axis = AxisOf(pivotNum);
  const float layer = static_cast<float>(LayerOf(pivotNum));
  tv::Transform* root = transform();
  // Blocks still hanging on the last pivot return to the root first, so that all positions are
  // read in one frame of reference. Rounding makes the exact comparison below work: 0.98 becomes 1
  // and matches layer 1.
  for (tv::GameObject* b : tv::live(blocks)) {
    tv::Transform& bt = b->transform();
    bt.setParent(root, true);
    const tv::Vec3 p = bt.localPosition();
    // Turns leave a little float drift; the grid is whole numbers.
    bt.setLocalPosition(
        tv::Vec3(tv::math::roundHalfEven(p.x), tv::math::roundHalfEven(p.y), tv::math::roundHalfEven(p.z)));
  }
  for (tv::GameObject* b : tv::live(blocks)) {
    const tv::Vec3 p = b->transform().localPosition();
    const float on = axis == 0 ? p.x : axis == 1 ? p.y : p.z;
    if (on == layer) b->transform().setParent(&pivot->transform(), true);
  }
  startRoutine(turn(&pivot->transform(), axis, showTransition));
}

tv::Routine RubikScript::turn(tv::Transform* pivot, int axis, bool shown) {
  const float direction = engine().random().value() >= 0.5f ? 90.0f : -90.0f;
  const float stepDeg = direction / 20;
  tv::Vec3 step(0);
  (axis == 0 ? step.x : axis == 1 ? step.y : step.z) = stepDeg;
  // Adding 0.05f twenty times ends just above 1, so there are 20 passes of 4.5 degrees, exactly a
  // quarter turn. Another count would leave the blocks off the grid. When not shown, the loop
  // never waits and the turn is done in one go.
  for (float a = 0; a <= 1; a += 0.05f) {
    pivot->rotate(step);
    if (shown) co_await tv::wait::fixedStep();
  }
  // The layer stays on its pivot; the next request brings it back to the root.
  rotating = false;
  co_await tv::wait::endOfFrame();
}
