/*
 * Polls Escape once a frame and flips one flag, which is then pushed to the image and the listed
 * objects so that they share a single state. While either named scene is loaded or the extra
 * menus' quit button is visible, the key is ignored and the flag keeps its value.
 */
#include "ui/StartMenu_ExitScreen.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"

TOVIKA_COMPONENT(StartMenu_ExitScreen) {
  r.field("exit_imgComp", &StartMenu_ExitScreen::exit_imgComp);
  r.field("children", &StartMenu_ExitScreen::children);
  r.field("ExtraMenus_QuitButton", &StartMenu_ExitScreen::ExtraMenus_QuitButton);
  r.method("ExitScreenToggle", &StartMenu_ExitScreen::ExitScreenToggle);
  r.method("QuitApp", &StartMenu_ExitScreen::QuitApp);
}

void StartMenu_ExitScreen::update() {
  tv::Engine& e = engine();
  const tv::Input* in = e.service<tv::Input>();
  if (!in || !in->getKeyDown("escape")) return;
  tv::SceneManager& scenes = e.scenes();
  if (scenes.isLoaded("InfoTerminal") || scenes.isLoaded("Settings")) return;
  if (ExtraMenus_QuitButton && ExtraMenus_QuitButton->activeInHierarchy()) return;
  ExitScreenToggle();
}

// Nothing here applies the initial false, so the objects must start hidden to match it.
void StartMenu_ExitScreen::ExitScreenToggle() {
  ExitScreenOn = !ExitScreenOn;
  if (exit_imgComp) exit_imgComp->setEnabled(ExitScreenOn);
  for (const tv::Ref<tv::GameObject>& c : children)
    if (c) c->setActive(ExitScreenOn);
}

void StartMenu_ExitScreen::QuitApp() { tv::Application::install(engine())->quit(); }
