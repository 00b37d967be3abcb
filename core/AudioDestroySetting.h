#pragma once
// Keeps its object (the music, tagged "BGM") alive across scene loads.
#include "engine/core/Component.h"

class AudioDestroySetting : public tv::Behaviour {
 public:
  void awake() override;
};
