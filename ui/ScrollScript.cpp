/*
 * Sets the size delta back to zero on each update, undoing whatever changed it in between.
 */
#include "ui/ScrollScript.h"

#include "engine/scene/Registry.h"
#include "engine/ui/RectTransform.h"

TOVIKA_COMPONENT(ScrollScript) {}

void ScrollScript::awake() { rect = tv::Ref<tv::RectTransform>(getComponent<tv::RectTransform>()); }

void ScrollScript::update() {
  if (rect) rect->sizeDelta = tv::Vec2(0, 0);
}
