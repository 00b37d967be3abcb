/*
 * Polls the input each frame, for the held state and, off mobile, for the skip to the first level.
 */
#include "story/Conveyor_hack_button.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/scene/Registry.h"
#include "story/Intro_text.h"

TOVIKA_COMPONENT(Conveyor_hack_button) { r.field("intro_text_script", &Conveyor_hack_button::intro_text_script); }

void Conveyor_hack_button::start() { isPC = !tv::Application::install(engine())->isMobile(); }

void Conveyor_hack_button::update() {
  tv::Input* in = engine().service<tv::Input>();
  if (!in) return;
  // Replaces what the pointer handlers stored, so their value lasts until the next update.
  pressed = in->anyKey();
  if (isPC && in->getButtonDown("Fire3") && intro_text_script) intro_text_script->LoadFirstLevel();
}
