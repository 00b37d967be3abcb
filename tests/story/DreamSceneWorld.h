#pragma once
// A level built in code (avatar, camera with the dream's effects, the audio folder, the music,
// a HUD with its "RewindButton") on which a real dream scene of the game loads additively, as a
// station loads it. Frames run on the fixed clock.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "core/Ambience_B.h"
#include "core/AudioScript.h"
#include "core/GlitchEffect.h"
#include "engine/anim/AnimationService.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/ImageEffects.h"
#include "engine/scene/Resources.h"
#include "story/backToReality.h"
#include "support/AvatarWorld.h"

namespace dreamtest {

inline const tv::Vec3 kStation(10, 0, 3);

struct DreamSceneWorld : tv::test::AvatarWorld {
  tv::GameObject* folder = nullptr;
  tv::GameObject* rewindButton = nullptr;
  tv::AudioSource* music = nullptr;
  tv::Camera* camera = nullptr;
  tv::Scene* dream = nullptr;

  DreamSceneWorld() {
    tv::Audio::install(*engine);
    engine->addService(std::make_unique<tv::AnimationService>());
    walkableFloor(tv::Vec3(0), 40);
    folder = make("AudioFolder", "AudioFolder");
    auto clip = tv::AudioClip::create("hum", 22050 * 30, 1, 22050);
    auto* a = folder->addComponent<tv::AudioSource>();
    a->clip = clip;
    folder->addComponent<Ambience_B>()->asourceA = a;
    folder->addComponent<AudioScript>();
    music = make("Music", "BGM")->addComponent<tv::AudioSource>();
    music->clip = clip;
    build(kStation);
    camera = cam->getComponent<tv::Camera>();
    auto* glitch = cam->addComponent<GlitchEffect>();
    glitch->setEnabled(false);
    hub->glitchEffect_comp = glitch;
    cam->addComponent<tv::BloomEffect>();
    cam->addComponent<tv::CinematicBloomEffect>()->setEnabled(false);
    cam->addComponent<tv::EdgeDetectionEffect>();
    rewindButton = hudButton(hud(), "RewindButton", tv::Vec2(-80, 80), tv::Vec2(100, 100));
    frames(2);
  }

  // The game's own dream scene (assets/scenes/<name>.json), loaded on top of the level.
  void open(const std::string& name) {
    auto text = tv::Resources::readFile(std::string(TOVIKA_ASSET_DIR "/scenes/") + name + ".json");
    ASSERT_TRUE(text) << name;
    dream = engine->scenes().createScene(name);
    const nlohmann::json root = {{"children", nlohmann::json::parse(*text)["objects"]}};
    ASSERT_TRUE(engine->scenes().instantiateDescription(root, dream, nullptr, name));
    for (auto& svc : engine->services()) svc->sceneLoaded(*engine, *dream);
    // The scene is the game's own: every type, field and reference in it resolves.
    for (const std::string& line : engine->log().lines()) EXPECT_EQ(line.find(name), std::string::npos) << line;
  }
  backToReality* controller() const { return engine->findObjectOfType<backToReality>(true); }
  tv::Vec3 at() const { return player->transform().position(); }
  void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
  // Places the avatar (standing still there); the move target follows.
  void put(tv::Vec3 p) {
    if (auto* a = player->getComponent<tv::NavMeshAgent>()) a->warp(p);
    player->transform().setPosition(p);
    hub->raycastPoint = p;
  }
  template <class F>
  int until(F done, int limit) {
    int n = 0;
    while (!done() && n < limit) {
      frames(1);
      ++n;
    }
    return n;
  }
};

}  // namespace dreamtest
