#pragma once
// A drawing world for screenshots: the launcher's servers with a real (offscreen) GL window, on
// the fixed clock; pictures go to the build folder's test-out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/app/Launcher.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderService.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "support/Clock.h"
#include "support/Paths.h"

namespace tv::test {

struct ShotWorld {
  tv::Engine engine{[] {
    tv::EngineOptions eo;
    eo.headless = false;
    eo.seed = 3;
    return eo;
  }()};
  tv::RenderService* render = nullptr;

  // A smaller window keeps long scenes quick to draw on a software rasterizer.
  explicit ShotWorld(int width = 1280, int height = 720) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    tv::app::LaunchOptions o;
    o.width = width;
    o.height = height;
    tv::app::installServices(engine, o);
    render = engine.service<tv::RenderService>();
  }
  bool drawing() const { return render && render->drawing(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kDt);
  }
  // The start menu as on a return to it: the splash only fades out, and is gone 40 frames later.
  void openMenuPastSplash() {
    ASSERT_TRUE(engine.scenes().loadBuildList());
    tv::GameObject* seen = engine.createObject("LoadedCheck");
    seen->tag = "LoadedCheck";
    engine.dontDestroyOnLoad(seen);
    engine.scenes().loadScene("startMenu");
    frames(40);
  }
  // Reads the last frame into `shot`, saves it as test-out/<name>.png and gives its centre pixel.
  tv::Color save(const std::string& name, tv::Texture& shot) {
    EXPECT_TRUE(render->readPixels(shot));
    EXPECT_TRUE(shot.savePng(outPath(name + ".png")));
    return shot.getPixel(shot.width() / 2, shot.height() / 2);
  }
  // The pixel at the centre of a UI object (by path) in `shot`.
  tv::Color at(tv::Texture& shot, const std::string& path) {
    tv::GameObject* go = engine.find(path);
    EXPECT_TRUE(go) << path;
    if (!go) return {};
    const tv::Vec2 c = go->getComponent<tv::RectTransform>()->screenRect().center();
    return shot.getPixel(static_cast<int>(c.x), static_cast<int>(c.y));
  }
};

}  // namespace tv::test
