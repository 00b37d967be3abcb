/*
 * Caches the slider and its child texts at start, writes the two limits once, then rewrites the
 * current value in each update. A limit changed after start is therefore not shown.
 */
#include "ui/GenericSliderScript.h"

#include "engine/core/Format.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

TOVIKA_COMPONENT(GenericSliderScript) {}

void GenericSliderScript::start() {
  slider = getComponent<tv::Slider>();
  text.clear();
  for (tv::Text* t : gameObject()->getComponentsInChildren<tv::Text>(true)) text.emplace_back(t);
  if (!slider) return;
  // Texts go by their place in the child search, inactive ones included, so reordering the
  // children swaps the read-outs.
  if (text.size() > 2 && text[2]) text[2]->text = tv::format::general(slider->minValue);
  if (text.size() > 3 && text[3]) text[3]->text = tv::format::general(slider->maxValue);
}

void GenericSliderScript::update() {
  if (slider && !text.empty() && text[0]) text[0]->text = tv::format::general(slider->value());
}
