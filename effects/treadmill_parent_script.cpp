/*
 * Builds the path from its child markers, then gives each piece the shared points and a starting
 * position. This happens in awake because the pieces and the side rails rely on it in their start.
 */
#include "effects/treadmill_parent_script.h"

#include "effects/treadmill_child_script.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(treadmill_parent_script) {}

void treadmill_parent_script::awake() {
  tv::Transform* t = transform();
  const int c = t->childCount();
  // Point 0 stays at zero as the path's start. Six children give five points, with children 1 to 4
  // filling the other four.
  points = std::make_shared<std::vector<tv::Vec3>>(static_cast<size_t>(c > 0 ? c - 1 : 0), tv::Vec3(0));
  // The last child is not part of the path.
  for (int k = 1; k <= c - 2; ++k) (*points)[static_cast<size_t>(k)] = t->child(k)->localPosition();
  const int L = static_cast<int>(points->size());
  if (L < 2) {
    engine().log().warn("treadmill_parent_script on " + gameObject()->name +
                        ": fewer than two path points, nothing moves");
    return;
  }
  // Two or more points imply at least three children, so child 0 exists here.
  std::vector<treadmill_child_script*> pieces;
  for (tv::Transform* p : t->child(0)->children())
    if (auto* piece = p->gameObject()->getComponent<treadmill_child_script>()) pieces.push_back(piece);
  const int m = static_cast<int>(pieces.size());
  for (int k = 0; k < m; ++k) {
    // A single piece starts at the path's start instead of dividing by zero.
    float num = m > 1 ? static_cast<float>(k) / static_cast<float>(m - 1) * static_cast<float>(L) : 0.0f;
    // Three pieces on five points get 0, 2.5 and 5; a piece brings a number at or past the last
    // point back to 0 itself.
    pieces[static_cast<size_t>(k)]->SetPoints(points, num);
  }
}
