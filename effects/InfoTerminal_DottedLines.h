#pragma once
// A dotted guide line streaming toward an info terminal: its child dots run along local -z and
// fade out before the end of the line, then start again at the object.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/SpriteRenderer.h"

class InfoTerminal_DottedLines : public tv::Behaviour {
 public:
  static constexpr float height = -2.5f;  // the line's length along local z

  void start() override;
  void update() override;
  // The alpha a dot at local z shows (its colour is the object's own sprite colour).
  static float AlphaAt(float z);

 private:
  std::vector<tv::Transform*> children;
  std::vector<tv::SpriteRenderer*> children_sr;
  tv::SpriteRenderer* thisSR = nullptr;
};
