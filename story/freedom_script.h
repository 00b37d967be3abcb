#pragma once
// The ending's sign: flickers between "FREEDOM" and random lines of its text.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tv {
class Text;
class TextMesh;
}  // namespace tv

class freedom_script : public tv::Behaviour {
 public:
  std::string textFile;  // a text resource
  tv::Ref<tv::Text> textComp;
  tv::Ref<tv::TextMesh> signText;  // a sign standing in the world carries its words as a text mesh
  std::vector<std::string> stringGroup;
  float skipTextTimer = 0, skipTextAmount = 0;

  void awake() override;
  void update() override;
  void Choose_RandomText();
};
