/*
 * Shows all child objects while the camera's Input_script reports detection and the living player
 * is beyond x = -50, and hides them otherwise.
 */
#include "ui/Tutorial_UI_script.h"

#include "core/CubeMover.h"
#include "core/Input_script.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

TOVIKA_COMPONENT(Tutorial_UI_script) {}

void Tutorial_UI_script::start() {
  tv::Engine& e = engine();
  if (tv::GameObject* cam = e.findWithTag("MainCamera")) input_script = cam->getComponent<Input_script>();
  if (tv::GameObject* p = e.findWithTag("Player")) player_script = p->getComponent<CubeMover>();
  children.clear();
  for (int i = 0; i < transform()->childCount(); ++i) {
    tv::GameObject* c = transform()->child(i)->gameObject();
    children.emplace_back(c);
    // Hidden here because update can return early and would then leave the children as the scene
    // has them.
    c->setActive(false);
  }
  if (tv::Scene* s = e.scenes().activeScene(); s && s->name == "Infinite") {
    isAtInfiniteLevel = true;
    gameObject()->setActive(false);
  }
}

void Tutorial_UI_script::update() {
  // After the player's death the children keep the state they had last.
  if (isAtInfiniteLevel || !player_script || !player_script->alive) return;
  const bool show =
      input_script && input_script->inputScript_detected && player_script->transform()->position().x > -50;
  for (tv::GameObject* c : tv::alive(children)) c->setActive(show);
}
