#pragma once
// A showcase scene (assets/scenes/<name>.json, also in the build list) loaded into its own engine with the
// servers the decorations use, headless or drawing offscreen at 960 x 540.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/anim/AnimationService.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderService.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiService.h"
#include "support/Offscreen.h"

namespace fxtest {

struct FixtureScene {
  std::unique_ptr<tv::Engine> engine;
  tv::RenderService* render = nullptr;

  // `withUi` adds the UI and audio servers (canvases, sources that play).
  FixtureScene(const std::string& name, uint64_t seed, bool gl, bool withUi) {
    tv::EngineOptions o;
    o.seed = seed;
    o.headless = !gl;
    engine = std::make_unique<tv::Engine>(o);
    engine->addService(std::make_unique<tv::AnimationService>());
    tv::Physics::install(*engine);
    if (withUi) {
      tv::Audio::install(*engine);
      tv::UiService::install(*engine, 960, 540);
    }
    render = tv::test::addRenderService(*engine, 960, 540, gl);
    auto text = tv::Resources::readFile(std::string(TOVIKA_ASSET_DIR "/scenes/") + name + ".json");
    auto desc = nlohmann::json::parse(text.value_or("{}"), nullptr, false);
    tv::Scene* scene = engine->scenes().createScene(name);
    engine->scenes().setActiveScene(scene);
    engine->scenes().instantiateDescription({{"children", desc.value("objects", nlohmann::json::array())}}, scene,
                                            nullptr, name);
  }
  tv::GameObject* find(const char* name) const { return engine->find(name); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->frame(1.0f / 60.0f);
  }
};

}  // namespace fxtest
