#include "ui/joystick_tap_setting.h"

#include "core/LocalizationJSONParser.h"
#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

TOVIKA_COMPONENT(joystick_tap_setting) {}

void joystick_tap_setting::awake() {
  textComp = gameObject()->getComponentInChildren<tv::Text>(true);
  buttonComp = getComponent<tv::Button>();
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

void joystick_tap_setting::start() { SetProperText(); }
