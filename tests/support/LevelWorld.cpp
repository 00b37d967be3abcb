/*
 * Runs a level with the launcher's services and drives it through scripted input. open() reads the
 * build list before it loads a scene; click() and playPrologue() queue pointer events for coming
 * frames, then step the engine so they take effect. The find functions look up by tag at each call
 * and store nothing, so they follow a change of scene.
 */
#include "support/LevelWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/app/Launcher.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderService.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "story/start_script.h"

namespace tv::test {

tv::EngineOptions LevelWorld::drawnOptions(uint64_t seed) {
  // The final 0 leaves a driver already named in the environment as it is.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  tv::EngineOptions eo;
  eo.headless = false;
  eo.seed = seed;
  return eo;
}

tv::RenderService* LevelWorld::drawing(int width, int height) {
  tv::RenderService* render = engine.service<tv::RenderService>();
  if (!render || !render->drawing()) return nullptr;
  render->setScreenSize(width, height);
  return render;
}

LevelWorld::LevelWorld(tv::EngineOptions options) : engine(options) {
  tv::app::LaunchOptions o;
  o.headless = options.headless;
  tv::app::installServices(engine, o);
}

bool LevelWorld::open(const std::string& scene) {
  if (!engine.scenes().loadBuildList()) return false;
  engine.scenes().loadScene(scene);
  return true;
}

tv::GameObject* LevelWorld::findPlayer() { return engine.findWithTag("Player"); }

CubeMover* LevelWorld::findAvatar() {
  tv::GameObject* p = findPlayer();
  return p ? p->getComponent<CubeMover>() : nullptr;
}

Input_script* LevelWorld::findHub() {
  tv::GameObject* cam = engine.findWithTag("MainCamera");
  return cam ? cam->getComponent<Input_script>() : nullptr;
}

void LevelWorld::click(const std::string& path) {
  tv::GameObject* go = engine.find(path);
  EXPECT_TRUE(go) << path;
  if (!go) return;
  const tv::Vec2 at = go->getComponent<tv::RectTransform>()->screenRect().center();
  auto& script = engine.service<tv::Input>()->script();
  // Move, press and release get a frame each: after frame 100 they fall on 101, 102 and 103. The
  // four frames run below cover them and leave one more for the reaction.
  const uint64_t f = engine.time().frameCount() + 1;
  script.mouseMove(f, at.x, at.y);
  script.mouseButton(f + 1, 0, true);
  script.mouseButton(f + 2, 0, false);
  frames(4);
}

// The wait is 460 frames, about 7.67 s at 1/60 s, because a click made earlier would meet the
// splash.
void LevelWorld::playCampaignFromMenu() {
  // The splash covers the menu for its first 7.5 s.
  frames(7 * 60 + 40);
  click("MainCanvas/Page/Campaign");
  click("LoaderCanvas/LoaderPage/PlayButton");
}

bool LevelWorld::playPrologue(int limit) {
  auto* prologue = engine.findObjectOfType<start_script>();
  // No prologue counts as success, and no frame is run.
  if (!prologue) return true;
  tv::Ref<tv::GameObject> folder = prologue->gameObject();
  // The pointer rests over the avatar, never pressed.
  tv::GameObject* cam = engine.findWithTag("MainCamera");
  tv::GameObject* player = findPlayer();
  if (cam && player)
    if (auto* camera = cam->getComponent<tv::Camera>()) {
      const tv::Vec3 at = camera->worldToScreenPoint(player->transform().position());
      engine.service<tv::Input>()->script().mouseMove(engine.time().frameCount() + 1, at.x, at.y);
    }
  // Ends when the folder is gone or inactive, or after limit frames; the return value tests the
  // folder again to tell these apart.
  for (int i = 0; i < limit && folder && folder->activeSelf(); ++i) frames(1);
  frames(1);  // the playable level's first frame after the hand-over
  if (Input_script* hub = findHub(); hub && player) hub->raycastPoint = player->transform().position();
  return !folder || !folder->activeSelf();
}

}  // namespace tv::test
