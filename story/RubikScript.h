#pragma once
// The dream's self-turning cube: 27 blocks on the whole-number grid {-1, 0, 1}^3 of the cube's
// root, and nine pivots (children "PIVOT…", in order x = -1, 0, 1, y = -1, 0, 1, z = -1, 0, 1)
// that each turn one slice. It scrambles itself at start, then turns one slice after another
// while the whole cube tumbles. Keys 1 to 9 ask for a pivot's turn, space for a random one.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class RubikScript : public tv::Behaviour {
 public:
  static constexpr int kPivots = 9;
  static constexpr int kScrambleTurns = 10;

  std::vector<tv::Ref<tv::GameObject>> blocks;  // direct children named "…Cube…"
  std::vector<tv::Ref<tv::GameObject>> pivots;  // direct children named "…PIVOT…"
  bool rotating = false;

  void awake() override;
  void start() override;
  void update() override;

  // One quarter turn of slice `pivotNum` (0 to 8); dropped while a turn runs. An unshown turn
  // ends inside this call; a shown one takes 20 physics steps.
  void Set_ChildCubes_To_ParentPivot(int pivotNum, bool showTransition);
  void Rotate_W_Transition(int num) { Set_ChildCubes_To_ParentPivot(num, true); }
  // A random pivot: a real in [0, 8] rounded half to even (so 0 and 8 come half as often).
  int RandomPivot();
  // Slice of pivot k: the local axis (0 x, 1 y, 2 z) and the layer value on it.
  static int AxisOf(int pivot) { return pivot / 3; }
  static int LayerOf(int pivot) { return pivot % 3 - 1; }

 private:
  tv::Routine scramble();
  tv::Routine turn(tv::Transform* pivot, int axis, bool shown);
  bool warned_ = false;
};
