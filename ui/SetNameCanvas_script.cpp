/*
 * Takes the player's name from an input field and leads on to the next canvas. start finds the
 * field and hooks its events: each change can reveal the next button, and the end of editing
 * stores the name. Pressing the button opens the story canvas, empties the field and hides this
 * object.
 */
#include "ui/SetNameCanvas_script.h"

#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/text/TextServices.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"

TOVIKA_COMPONENT(SetNameCanvas_script) {
  r.field("NextButton", &SetNameCanvas_script::NextButton);
  r.field("storyCanvas_Obj", &SetNameCanvas_script::storyCanvas_Obj);
  r.field("InputFieldDisplayText_obj", &SetNameCanvas_script::InputFieldDisplayText_obj);
  r.method("PressNextButton", &SetNameCanvas_script::PressNextButton);
}

void SetNameCanvas_script::start() {
  if (InputFieldDisplayText_obj)
    inputfield = tv::Ref<tv::InputField>(InputFieldDisplayText_obj->getComponentInChildren<tv::InputField>(true));
  if (inputfield) {
    inputfield->onValueChanged.addListener([this](const std::string& t) { EditingNewName(t); }, this);
    inputfield->onEndEdit.addListener([this](const std::string& t) { SetNewName(t); }, this);
  }
  if (NextButton) {
    if (tv::Button* b = NextButton->getComponent<tv::Button>())
      b->onClick.addListener([this] { PressNextButton(); }, this);
    // Hidden only after the click is hooked; EditingNewName shows it at the first text that is not
    // empty.
    NextButton->setActive(false);
  }
}

void SetNameCanvas_script::EditingNewName(const std::string& newName) {
  if (NextButton && !newName.empty()) NextButton->setActive(true);
}

void SetNameCanvas_script::SetNewName(const std::string& newName) {
  // The field is emptied when the canvas moves on; that is no new name.
  if (newName.empty()) return;
  // Typing "ann" stores and logs "ANN".
  const std::string name = tv::text::toUpper(newName);
  PrefKeys::name.set(engine().prefs(), name);
  engine().log().info("name set: " + name);
}

void SetNameCanvas_script::PressNextButton() {
  if (storyCanvas_Obj) storyCanvas_Obj->setActive(true);
  if (inputfield) inputfield->setText("");
  // Comes last, once the story canvas is open and the field is emptied.
  gameObject()->setActive(false);
}
