/*
 * Keeps a stored on/off preference and shows it on a button's label. Waking sets it to 1 and hides
 * the object; while the object is active, each update reads the label back from the preference, so
 * changes made elsewhere show too.
 */
#include "ui/Hushtime_script.h"

#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

TOVIKA_COMPONENT(Hushtime_script) { r.method("ButtonPress", &Hushtime_script::ButtonPress); }

void Hushtime_script::awake() {
  if (transform()->childCount() > 0) text = transform()->child(0)->gameObject()->getComponent<tv::Text>();
  button = getComponent<tv::Button>();
  if (button) button->onClick.addListener([this] { ButtonPress(); }, this);
  drawText();
  PrefKeys::hushtime.set(engine().prefs(), 1);
  gameObject()->setActive(false);
}

void Hushtime_script::update() { drawText(); }

void Hushtime_script::drawText() {
  if (text) text->text = PrefKeys::hushtime.get(engine().prefs()) == 1 ? "HUSHTIME MODE: ON" : "HUSHTIME MODE: OFF";
}

void Hushtime_script::ButtonPress() {
  tv::Preferences& p = engine().prefs();
  // Swaps 0 and 1, and relies on no other value being stored: after awake has stored 1, the first
  // press gives 0.
  PrefKeys::hushtime.set(p, 1 - PrefKeys::hushtime.get(p));
  engine().log().info("hushtime: " + std::to_string(PrefKeys::hushtime.get(p)));
}
