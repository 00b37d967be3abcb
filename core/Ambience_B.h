#pragma once
// The cross-faded ambience loop on the object tagged "AudioFolder". A rewind silences it.
#include "engine/core/Component.h"

class Ambience_B : public tv::Behaviour {
 public:
  bool playing = true;

  void StopAmbience() { playing = false; }
  void StartAmbience() { playing = true; }
};
