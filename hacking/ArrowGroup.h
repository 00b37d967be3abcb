#pragma once
// A row of arrows that light up one after another, stay lit, fade together and start over.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tv {
class SpriteRenderer;
}

class ArrowGroup : public tv::Behaviour {
 public:
  std::vector<tv::Ref<tv::SpriteRenderer>> sr_array;  // own and children's, in reverse order
  float timer = 0;

  void start() override;
  void update() override;
};
