/*
 * Flips the play flag on each press and moves the button's own rectangle to the anchors and offset
 * that belong to the new state.
 */
#include "editor/EditPlayButton_script.h"

#include "engine/scene/Registry.h"
#include "engine/ui/RectTransform.h"

TOVIKA_COMPONENT(EditPlayButton_script) {
  r.field("playing", &EditPlayButton_script::playing);
  r.method("Press_Button", &EditPlayButton_script::Press_Button);
}

void EditPlayButton_script::awake() { thisRect = getComponent<tv::RectTransform>(); }

void EditPlayButton_script::Press_Button() {
  playing = !playing;
  tv::RectTransform* rt = thisRect.get();
  // The flag has already flipped, even with no rectangle to move.
  if (!rt) return;
  rt->anchorMin = rt->anchorMax = playing ? kPlayAnchor : kEditAnchor;
  rt->setAnchoredPosition(playing ? kPlayPosition : kEditPosition);
}
