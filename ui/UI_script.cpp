#include "ui/UI_script.h"

#include "core/UI_text_localization.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(UI_script) { r.field("paused", &UI_script::paused); }

void UI_script::EndLevel() {
  if (endShown_) return;  // a panel already shown is left alone
  endShown_ = true;
  engine().log().info("level ended");
}

void UI_script::ChangeDotIndicator(int, int) {}

void UI_script::LocalizeUIChildren() {
  for (UI_text_localization* t : gameObject()->getComponentsInChildren<UI_text_localization>(true))
    t->SetStringToLanguage();
}
