#include "hacking/HackLines.h"

#include "engine/core/Engine.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Registry.h"
#include "hacking/SecurityTerminal.h"
#include "hacking/hackButton.h"

TOVIKA_COMPONENT(HackLines) {}

void HackLines::UpdateObjectArrays() {
  tv::Engine& e = engine();
  std::vector<tv::Ref<tv::GameObject>> once;
  // Tapes share the terminals' tag: they are corners of the web, but never count as a hack.
  for (const char* tag : {"Enemy", "Drone", "Collectible"})
    for (tv::GameObject* go : e.findAllWithTag(tag)) once.emplace_back(go);
  terminals.clear();
  for (SecurityTerminal* t : e.componentsWithTag<SecurityTerminal>("Collectible")) terminals.emplace_back(t);
  allEnemies.clear();
  for (int k = 0; k < 4; ++k) allEnemies.insert(allEnemies.end(), once.begin(), once.end());
  const int n = static_cast<int>(allEnemies.size());
  for (int i = 0; i < n; ++i) std::swap(allEnemies[i], allEnemies[e.random().range(i, n)]);
  if (lr) lr->setPositionCount(n);
  e.log().info("concat?: " + std::to_string(n));
}

void HackLines::start() {
  lr = getComponent<tv::LineRenderer>();
  if (!lr) lr = gameObject()->addComponent<tv::LineRenderer>();
  lr->useWorldSpace = true;
  lr->castShadows = false;
  lr->setWidth(0.007f, 0.007f);
  if (tv::GameObject* hb = engine().findWithTag("hackButton")) hackButton_script = hb->getComponent<hackButton>();
  scenes_.Changed(engine());
  UpdateObjectArrays();
}

void HackLines::update() {
  if (!lr) return;
  bool anyUnlocking = false;
  if (hackButton_script && hackButton_script->pressed) {
    if (scenes_.Changed(engine())) UpdateObjectArrays();
    for (SecurityTerminal* t : tv::live(terminals)) anyUnlocking = anyUnlocking || t->unlocking;
  }
  // Set once: switching a renderer off and on again re-lists it with the renderer each frame.
  lr->setEnabled(anyUnlocking);
  if (!anyUnlocking) return;
  tv::Random& rnd = engine().random();
  lr->setColors(tv::Color::white() * rnd.range(0.3f, 0.9f), tv::Color::white() * rnd.range(0.3f, 0.9f));
  // One point per live robot, walked in place: the line's list keeps its storage.
  int count = 0;
  for ([[maybe_unused]] tv::GameObject* go : tv::live(allEnemies)) ++count;
  lr->setPositionCount(count);
  int k = 0;
  for (tv::GameObject* go : tv::live(allEnemies)) lr->setPosition(k++, go->transform().position());
}
