/*
 * Hides three ability buttons of the main camera's Input_script at the start and shows the one
 * chosen by _prefType when the player collides with this object.
 */
#include "ui/TutorialAbility.h"

#include "core/Input_script.h"
#include "engine/core/Contact.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(TutorialAbility) { r.field("_prefType", &TutorialAbility::_prefType); }

// Looked up here because start, which runs after awake, already needs the reference.
void TutorialAbility::awake() {
  if (tv::GameObject* cam = engine().findWithTag("MainCamera")) input_script = cam->getComponent<Input_script>();
}

void TutorialAbility::start() {
  if (!input_script) return;
  for (tv::Ref<tv::GameObject>* b : {&input_script->Hushtime_obj, &input_script->Decoy_obj, &input_script->Rewind_obj})
    if (*b) (*b)->setActive(false);
}

void TutorialAbility::onCollisionEnter(const tv::Collision& c) {
  if (!input_script) return;
  if (c.gameObject && c.gameObject->tag == "Player") {
    tv::Ref<tv::GameObject>& b = _prefType == PrefType::Escaped      ? input_script->Hushtime_obj
                                 : _prefType == PrefType::Undetected ? input_script->Decoy_obj
                                                                     : input_script->Rewind_obj;
    if (b) b->setActive(true);
  }
  // Runs after a collision with any object, not just the player.
  input_script->RecheckGameplayButton();
}
