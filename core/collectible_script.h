#pragma once
// An audio tape: a pick-up in a level, or a tape button on the start menu (tag "TapeButton") that
// is unlocked once its tape was found.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class collectible_script : public tv::Behaviour {
 public:
  bool UIMode = false;  // a menu tape button
  int tapeNumber = 0;
  std::string tapeString;  // the preference key
  std::string tempTapeNumString;
  tv::Vec3 rotateAngle{0, 1, 0};
  float rotateSpeed = 1;  // degrees per physics step
  bool spinning = false;

  // Derives the key and shows the button's locked or unlocked state (or starts a level tape).
  void Init();

  void awake() override;
  void fixedUpdate() override;
};
