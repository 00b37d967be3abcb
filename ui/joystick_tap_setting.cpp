/*
 * Shows the saved control mode and switches it on a click. The preference decides everything:
 * start and Pressed derive the mode from it, show sets the icons and a provisional label, and
 * SetProperText then replaces that label with the translated one.
 */
#include "ui/joystick_tap_setting.h"

#include "core/Input_script.h"
#include "core/LocalizationJSONParser.h"
#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

TOVIKA_COMPONENT(joystick_tap_setting) { r.method("Pressed", &joystick_tap_setting::Pressed); }

void joystick_tap_setting::awake() {
  textComp = gameObject()->getComponentInChildren<tv::Text>(true);
  buttonComp = getComponent<tv::Button>();
}

// The label also selects the icon by comparison with kStick, so pass one of the two constants and
// not a translated text. Missing children are skipped.
void joystick_tap_setting::show(const std::string& label) {
  if (textComp) textComp->text = label;
  tv::Transform* t = transform();
  if (t->childCount() > 1) t->child(1)->gameObject()->setActive(label == kStick);
  if (t->childCount() > 2) t->child(2)->gameObject()->setActive(label != kStick);
}

void joystick_tap_setting::start() {
  if (buttonComp) buttonComp->onClick.addListener([this] { Pressed(); }, this);
  show(PrefKeys::joystick.get(engine().prefs()) == 1 ? kStick : kTap);
  SetProperText();
}

void joystick_tap_setting::Pressed() {
  tv::Engine& e = engine();
  // Read before the flip, so this shows the mode about to be saved: a stored 1 shows the tap mode,
  // then 1 - 1 = 0 is written.
  show(PrefKeys::joystick.get(e.prefs()) == 1 ? kTap : kStick);
  PrefKeys::joystick.set(e.prefs(), 1 - PrefKeys::joystick.get(e.prefs()));
  if (tv::GameObject* cam = e.findWithTag("MainCamera"))
    if (auto* in = cam->getComponent<Input_script>()) in->Set_Joystick_OR_Tap();
  // Must follow the write, because the text row is chosen from the saved value.
  SetProperText();
}

void joystick_tap_setting::SetProperText() {
  if (!textComp) textComp = gameObject()->getComponentInChildren<tv::Text>(true);
  tv::Text* t = textComp.get();
  if (!t) return;
  tv::Preferences& prefs = engine().prefs();
  const int row = PrefKeys::joystick.get(prefs) == 1 ? 5 : 4;
  t->text =
      LocalizationJSONParser::Return_LocalizedText(LocalizationJSONParser::UI, row, PrefKeys::language.get(prefs));
}
