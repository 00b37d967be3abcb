/*
 * Asks on each update whether Escape went down, and if so runs the linked button's own click
 * listeners. Without an input service or a button it does nothing.
 */
#include "ui/BackButton.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Selectable.h"

TOVIKA_COMPONENT(BackButton) { r.field("_Button", &BackButton::_Button); }

void BackButton::update() {
  const tv::Input* in = engine().service<tv::Input>();
  if (in && in->getKeyDown("escape") && _Button) _Button->onClick.invoke();
}
