#pragma once
// The boss arena's wall: the emergence switches its renderers and colliders on so that the
// avatar cannot leave the fight.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class CubeMover;
namespace tv {
class Collider;
class MeshRenderer;
}  // namespace tv

class Boss_Level_Wall : public tv::Behaviour {
 public:
  tv::Ref<tv::GameObject> player;
  tv::Ref<CubeMover> player_script;
  std::vector<tv::Ref<tv::MeshRenderer>> mr_group;
  std::vector<tv::Ref<tv::Collider>> colliders;

  void EnableDisableWall(bool enabool);
  void start() override;
};
