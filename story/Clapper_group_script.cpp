/*
 * Hides its children at start and shows them when the player enters the trigger, their animators
 * switched off, while a routine turns down the other sounds found at that moment.
 */
#include "story/Clapper_group_script.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Clapper_group_script) {}

void Clapper_group_script::start() {
  tv::Engine& e = engine();
  for (tv::Animator* a : gameObject()->getComponentsInChildren<tv::Animator>(true))
    a->speed = e.random().range(0.8f, 1.3f);
  // The list is kept because the children are inactive from here on and the trigger has to find
  // them again.
  children.clear();
  for (int i = 0; i < transform()->childCount(); ++i) children.push_back(transform()->child(i)->gameObject());
  for (tv::GameObject* c : tv::alive(children)) c->setActive(false);
}

void Clapper_group_script::onTriggerEnter(tv::Collider& other) {
  if (!other.gameObject()->compareTag("Player")) return;
  startRoutine(VolumeDecrease());
  for (tv::GameObject* c : tv::alive(children)) {
    c->setActive(true);
    if (tv::Animator* a = c->getComponentInChildren<tv::Animator>()) a->setEnabled(false);
  }
}

tv::Routine Clapper_group_script::VolumeDecrease() {
  tv::Engine& e = engine();
  std::vector<tv::Ref<tv::AudioSource>> sources;
  for (tv::AudioSource* s : e.findObjectsOfType<tv::AudioSource>()) {
    const std::string& n = s->gameObject()->name;
    if (!tv::format::contains(n, "Dance") && !tv::format::contains(n, "Typing") && !tv::format::contains(n, "Clap"))
      sources.push_back(s);
  }
  // The loop condition reads the first element, so an empty list must leave here.
  if (sources.empty()) co_return;
  // The end test looks at the first source found, as the crowd always has.
  do {
    // Volume falls by 1 per second, so a source at 0.5 is silent after half a second; the floor
    // keeps it from going negative.
    for (tv::AudioSource* s : tv::alive(sources)) s->volume = std::max(0.0f, s->volume - e.time().deltaTime());
    co_await tv::wait::nextFrame();
  } while (sources.front() && sources.front()->volume > 0);
}
