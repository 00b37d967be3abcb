#pragma once
// Hands the avatar's world x to materials as "_PlayerPos" every frame.
#include <memory>
#include <vector>

#include "effects/DecorIdle.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"

class SetPlayerPosToMaterial : public tv::Behaviour {
 public:
  std::vector<std::shared_ptr<tv::Material>> materials;

  void start() override;
  void update() override;

 private:
  tv::Ref<tv::GameObject> playerTrans;
  decor::IdleNotice idle;
};
