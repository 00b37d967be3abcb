/*
 * Passes clicks on a UI button to the Input_script of the main camera; start finds both and adds
 * the listener.
 */
#include "core/RewindButton_script.h"

#include "core/Input_script.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Selectable.h"

TOVIKA_COMPONENT(RewindButton_script) { r.field("button_comp", &RewindButton_script::button_comp); }

void RewindButton_script::start() {
  if (tv::GameObject* cam = engine().findWithTag("MainCamera")) cam_input_script = cam->getComponent<Input_script>();
  // A button set in the scene wins over the one on this object.
  if (!button_comp) button_comp = getComponent<tv::Button>();
  // The button itself drops clicks while it is not interactable.
  if (button_comp)
    button_comp->onClick.addListener(
        [this] {
          if (cam_input_script) cam_input_script->Listen_RecallButton();
        },
        this);
}
