#pragma once
// The girl of the side walk: her walk animation follows her agent, and her planned path is drawn
// on the ground with a marker at its end.
#include "engine/core/Component.h"

namespace tv {
class Animator;
class LineRenderer;
class NavMeshAgent;
}  // namespace tv

class girl_playerScript : public tv::Behaviour {
 public:
  tv::Ref<tv::Animator> anim;
  tv::Ref<tv::NavMeshAgent> agent;
  tv::Ref<tv::LineRenderer> lr;
  tv::Ref<tv::GameObject> dest_sprite_obj;
  float dotHeight = 0.02f;

  void DrawPathAndDot();

  void awake() override;
  void update() override;
};
