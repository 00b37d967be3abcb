#pragma once
// Security terminals in a small level built in code: the avatar (moved by hand), the hub's hack
// button held by the tests, the main camera the overlay gives time back through, and a section
// that terminals and robots go into. The build list is read, so the "InfoTerminal" overlay opens.
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/scene/SceneManager.h"
#include "hacking/BlockStealth_parent_script.h"
#include "hacking/SecurityTerminal.h"
#include "hacking/hackButton.h"
#include "opposition/enemySc.h"
#include "support/Clock.h"

namespace tv::test {

struct TerminalWorld {
  std::unique_ptr<tv::Engine> engine;
  tv::GameObject* player = nullptr;
  tv::GameObject* section = nullptr;
  hackButton* button = nullptr;

  explicit TerminalWorld(const std::string& sectionName = "Scene_Test");
  tv::Engine& e() { return *engine; }

  SecurityTerminal* terminal(tv::Vec3 at, const std::string& name = "SecurityTerminal",
                             tv::GameObject* parent = nullptr);
  // A robot three levels below the section, as in the level's robot groups.
  enemySc* robot(tv::Vec3 at, const std::string& name);
  void begin() { engine->endAwakeBatch(); }
  void frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) engine->frame(dt);
  }
  void hold(bool on) { button->pressed = on; }
  void standAt(tv::Vec3 p) { player->transform().setPosition(p); }
  int overlays() const;
  BlockStealth_parent_script* board() const { return engine->findObjectOfType<BlockStealth_parent_script>(); }
  // Runs frames until the overlay's board exists (or the frames run out).
  BlockStealth_parent_script* waitForBoard(int maxFrames = 120) {
    for (int i = 0; i < maxFrames && !board(); ++i) frames(1);
    return board();
  }
};

}  // namespace tv::test
