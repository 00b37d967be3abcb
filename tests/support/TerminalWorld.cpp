/*
 * Builds a small world for terminal tests without loading a campaign scene: the constructor sets
 * up the engine, input, UI and the few tagged objects a hack needs, then an empty section object.
 * Terminals and robots are hung under that section afterwards, and the overlay count is read from
 * the loaded scenes. The constructor returns with its awake batch still open.
 */
#include "support/TerminalWorld.h"

#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiService.h"

namespace tv::test {

TerminalWorld::TerminalWorld(const std::string& sectionName) {
  tv::EngineOptions o;
  o.seed = 11;
  engine = std::make_unique<tv::Engine>(o);
  tv::Input::install(*engine);
  tv::UiService::install(*engine, 1280, 720);
  engine->scenes().loadBuildList();
  engine->scenes().createScene("CombineTest");
  engine->beginAwakeBatch();
  player = engine->createObject("Player");
  player->tag = "Player";
  player->transform().setPosition(tv::Vec3(0, 0, -20));
  // The hub's button, held by the tests themselves.
  tv::GameObject* hb = engine->createObject("HackButton");
  hb->tag = "hackButton";
  button = hb->addComponent<hackButton>();
  button->setEnabled(false);
  // The overlay gives time back through the main camera.
  engine->createObject("Main Camera")->tag = "MainCamera";
  section = engine->createObject(sectionName);
}

SecurityTerminal* TerminalWorld::terminal(tv::Vec3 at, const std::string& name, tv::GameObject* parent) {
  // With a null `parent` the terminal hangs directly under the section.
  tv::GameObject* go = engine->createObject(name, &(parent ? parent : section)->transform());
  go->tag = "Collectible";
  go->transform().setPosition(at);
  engine->createObject("Body", &go->transform());
  engine->createObject("Dot", &go->transform());
  tv::GameObject* text = engine->createObject("Percentage", &go->transform());
  auto* t = go->addComponent<SecurityTerminal>();
  t->percentageText = text->addComponent<tv::Text>();
  return t;
}

enemySc* TerminalWorld::robot(tv::Vec3 at, const std::string& name) {
  // The robot sits two levels below the section: "Bot" gives BotHolder/BotInner/Bot. Only the
  // innermost object carries the tag, the position and the component.
  tv::GameObject* holder = engine->createObject(name + "Holder", &section->transform());
  tv::GameObject* inner = engine->createObject(name + "Inner", &holder->transform());
  tv::GameObject* go = engine->createObject(name, &inner->transform());
  go->tag = "Enemy";
  go->transform().setPosition(at);
  auto* bot = go->addComponent<enemySc>();
  bot->setEnabled(false);  // only its fields matter here
  return bot;
}

// Counts loaded scenes by name, so 0 means no overlay is loaded and 2 means it was loaded twice.
int TerminalWorld::overlays() const {
  int n = 0;
  for (tv::Scene* s : engine->scenes().loadedScenes())
    if (s->name == "InfoTerminal") ++n;
  return n;
}

}  // namespace tv::test
