/*
 * Switches a button's interactable flag and scales the alpha of its captions once per change of
 * state, remembered in the caller's flag.
 */
#include "ui/ButtonAvailability.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace ButtonAvailability {

void Show(tv::Button* button, bool available, bool& dimmed) {
  if (!button) return;
  button->interactable = available;
  if (available == !dimmed) return;
  dimmed = !available;
  // Restoring multiplies by the reciprocal, so a caption at alpha 0.8 goes to 0.28 and back to
  // 0.8.
  const float factor = dimmed ? kDimmedCaptionAlpha : 1 / kDimmedCaptionAlpha;
  for (tv::Text* t : button->gameObject()->getComponentsInChildren<tv::Text>(true)) t->color.a *= factor;
}

}  // namespace ButtonAvailability
