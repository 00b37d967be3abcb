#pragma once
// One finger of a boss hand: open while the arm waves, clenched while it punches.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class Boss_Hand_Anim : public tv::Behaviour {
 public:
  tv::Vec3 waveAngles{0};
  tv::Vec3 fistAngles{0};
  void MakeWave() { transform()->setLocalEulerAngles(waveAngles); }
  void MakeFist() { transform()->setLocalEulerAngles(fistAngles); }
};
