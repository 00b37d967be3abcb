#pragma once
// A flickering line of digits in the world that stands in for a hack read-out; when the avatar
// comes within 3 units it gives way to a line.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tv {
class LineRenderer;
class TextMesh;
class Engine;
}  // namespace tv

class HackButton_MatrixText : public tv::Behaviour {
 public:
  static inline float frameThresh = 0.15f;
  static inline float playerDistThresh = 3;

  std::vector<std::string> names;
  tv::Ref<tv::TextMesh> textComp;
  tv::Ref<tv::LineRenderer> staticLR;
  tv::Ref<tv::GameObject> player;
  float frameCounter = 0;

  HackButton_MatrixText();
  // Ten steps of a digit, sometimes a name, sometimes nothing.
  std::string BuildText(tv::Engine& e) const;

  void start() override;
  void update() override;
};
