/*
 * Flips the stored low-power preference on a click, applies the new level to the core and redraws
 * the label. The preference is the only state: the label is read back from it, so it has to be
 * stored before drawLabel runs.
 */
#include "ui/Graphics_Setting.h"

#include "core/CubeMover.h"
#include "core/Input_script.h"
#include "core/LightShow.h"
#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "ui/ToggleUI_script.h"

TOVIKA_COMPONENT(Graphics_Setting) { r.method("ToggleSetting", &Graphics_Setting::ToggleSetting); }

void Graphics_Setting::start() {
  tv::Engine& e = engine();
  input_script = e.findObjectOfType<Input_script>();
  light_show_script = e.findObjectOfType<LightShow>();
  player_script = e.findObjectOfType<CubeMover>();
  textComp = gameObject()->getComponentInChildren<tv::Text>(true);
  buttonComp = getComponent<tv::Button>();
  drawLabel();
  if (buttonComp) buttonComp->onClick.addListener([this] { ToggleSetting(); }, this);
}

void Graphics_Setting::drawLabel() {
  if (textComp) textComp->text = PrefKeys::lowPowerMode.get(engine().prefs()) == 1 ? "GFX: LOW" : "GFX: HIGH";
}

void Graphics_Setting::ToggleSetting() {
  tv::Engine& e = engine();
  // A stored value other than 1 counts as high, just as in drawLabel: from 0 the press gives low =
  // true and stores 1, from 1 it stores 0.
  const bool low = PrefKeys::lowPowerMode.get(e.prefs()) != 1;
  PrefKeys::lowPowerMode.set(e.prefs(), low ? 1 : 0);
  // No physics step, robot shadows or pillars here: the label button reaches the core only.
  GraphicsLevel::ApplyToCore(e, low);
  drawLabel();
}
