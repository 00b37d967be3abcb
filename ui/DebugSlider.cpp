/*
 * Ties three sliders to three stored numbers and shows those numbers as text. start copies the
 * stored values into the sliders, fills in defaults and then connects the listeners. From there a
 * moved slider writes its preference, and update reads the preferences back for the labels. update
 * also swaps introScreenbot with this object's children, so that one side is active while the
 * other is not.
 */
#include "ui/DebugSlider.h"

#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/input/Input.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

TOVIKA_COMPONENT(DebugSlider) {
  r.field("slider1", &DebugSlider::slider1);
  r.field("slider2", &DebugSlider::slider2);
  r.field("slider3", &DebugSlider::slider3);
  r.field("text1", &DebugSlider::text1);
  r.field("text2", &DebugSlider::text2);
  r.field("text3", &DebugSlider::text3);
  r.field("introScreenbot", &DebugSlider::introScreenbot);
  r.method("SetPatrolSpeed", &DebugSlider::SetPatrolSpeed);
  r.method("SetChaseSpeed", &DebugSlider::SetChaseSpeed);
  r.method("SetHackSpeed", &DebugSlider::SetHackSpeed);
}

namespace {
// One row of the table in SetDefault: a slider, the preference it feeds and the value to use when
// that is 0. It points at members and keys that live elsewhere and owns nothing.
struct SliderKey {
  tv::Ref<tv::Slider>* slider;
  const PrefKeys::FloatKey* key;
  float fallback;
};
}  // namespace

void DebugSlider::start() {
  auto take = [](const tv::Ref<tv::GameObject>& s, tv::Ref<tv::Slider>& c) {
    if (s) c = s->getComponent<tv::Slider>();
  };
  take(slider1, slider1_comp);
  take(slider2, slider2_comp);
  take(slider3, slider3_comp);
  // The pairs hold addresses, so the loop fills the members themselves and not copies.
  for (auto [obj, comp] : {std::pair{&text1, &text1_comp}, {&text2, &text2_comp}, {&text3, &text3_comp}})
    if (*obj) *comp = (*obj)->getComponent<tv::Text>();
  const tv::Preferences& p = engine().prefs();
  if (slider1_comp) slider1_comp->setValue(PrefKeys::patrolSpeed.get(p));
  if (slider2_comp) slider2_comp->setValue(PrefKeys::chaseSpeed.get(p));
  if (slider3_comp) slider3_comp->setValue(PrefKeys::hackSpeed.get(p));
  SetDefault();
  // Listening starts after the stored values are in, so reading them back writes nothing.
  if (slider1_comp) slider1_comp->onValueChanged.addListener([this](float) { SetPatrolSpeed(); }, this);
  if (slider2_comp) slider2_comp->onValueChanged.addListener([this](float) { SetChaseSpeed(); }, this);
  if (slider3_comp) slider3_comp->onValueChanged.addListener([this](float) { SetHackSpeed(); }, this);
}

void DebugSlider::SetDefault() {
  tv::Preferences& p = engine().prefs();
  for (const SliderKey& s : {SliderKey{&slider1_comp, &PrefKeys::patrolSpeed, kPatrol},
                             SliderKey{&slider2_comp, &PrefKeys::chaseSpeed, kChase},
                             SliderKey{&slider3_comp, &PrefKeys::hackSpeed, kHack}}) {
    // Zero counts as not set. A chase slider dragged to 0 stores 0, and the next update puts both
    // the preference and the slider back to 2.65.
    if (s.key->get(p) != 0) continue;
    // Stored before the slider is looked at, so the preference gets its default even when the
    // slider is missing.
    s.key->set(p, s.fallback);
    if (*s.slider) (*s.slider)->setValue(s.fallback);
  }
}

// Reads the slider itself instead of taking a value, so it serves both as the listener's target
// and as a method registered by name.
void DebugSlider::SetPatrolSpeed() {
  if (slider1_comp) PrefKeys::patrolSpeed.set(engine().prefs(), slider1_comp->value());
}
void DebugSlider::SetChaseSpeed() {
  if (slider2_comp) PrefKeys::chaseSpeed.set(engine().prefs(), slider2_comp->value());
}
void DebugSlider::SetHackSpeed() {
  if (slider3_comp) PrefKeys::hackSpeed.set(engine().prefs(), slider3_comp->value());
}

void DebugSlider::update() {
  tv::Engine& e = engine();
  // Repeated each frame, so a preference that turns 0 while the scene runs has its default again
  // before the labels read it.
  SetDefault();
  const tv::Preferences& p = e.prefs();
  if (text1_comp) text1_comp->text = tv::format::number(PrefKeys::patrolSpeed.get(p), 2);
  if (text2_comp) text2_comp->text = tv::format::number(PrefKeys::chaseSpeed.get(p), 2);
  if (text3_comp) text3_comp->text = tv::format::number(PrefKeys::hackSpeed.get(p), 2);
  const tv::Input* in = e.service<tv::Input>();
  const bool show = in && (in->touchCount() > 1 || in->getKey("left shift"));
  if (introScreenbot) introScreenbot->setActive(!show);
  // The children are switched and not this object, whose update has to keep running to notice the
  // next touch or key.
  for (int i = 0; i < transform()->childCount(); ++i) transform()->child(i)->gameObject()->setActive(show);
}
