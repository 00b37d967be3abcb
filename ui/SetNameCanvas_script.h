#pragma once
// The first name entry: its next button shows once a name is typed and leads on to the story canvas.
#include <string>

#include "engine/core/Component.h"

namespace tv {
class InputField;
}

class SetNameCanvas_script : public tv::Behaviour {
 public:
  tv::Ref<tv::GameObject> NextButton;
  tv::Ref<tv::GameObject> storyCanvas_Obj;
  tv::Ref<tv::GameObject> InputFieldDisplayText_obj;
  tv::Ref<tv::InputField> inputfield;

  void EditingNewName(const std::string& newName);
  // Stored in upper case as the player's name.
  void SetNewName(const std::string& newName);
  void PressNextButton();

  void start() override;
};
