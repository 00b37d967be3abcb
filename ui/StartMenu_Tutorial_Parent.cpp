/*
 * Reapplies the language to the localized texts beneath this object, searching the hierarchy anew
 * on each call, so texts added later are included.
 */
#include "ui/StartMenu_Tutorial_Parent.h"

#include "core/UI_text_localization.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(StartMenu_Tutorial_Parent) {
  r.method("LocalizeSettingUI", &StartMenu_Tutorial_Parent::LocalizeSettingUI);
}

void StartMenu_Tutorial_Parent::LocalizeSettingUI() {
  for (UI_text_localization* t : gameObject()->getComponentsInChildren<UI_text_localization>(true))
    t->SetStringToLanguage();
}
