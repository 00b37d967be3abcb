/*
 * Prepares the dance floor in awake and start, then runs the show as one long routine, begun by
 * the trigger, with timed waits between its steps. Side routines lower the sound, colour the
 * background and carry the avatar back; the handles kept for the two colour routines let later
 * steps stop them. The volumes saved in awake are put back after the avatar's return and before
 * the scene, this object included, is unloaded. inert_ is decided first in awake, because update
 * and the trigger depend on it.
 */
#include "story/RobotDance_parent_script.h"

#include <cmath>

#include "core/Ambience_B.h"
#include "core/CubeMover.h"
#include "core/GlitchEffect.h"
#include "core/Input_script.h"
#include "core/LightShow.h"
#include "core/PrefKeys.h"
#include "effects/Grayscale_glitch.h"
#include "effects/Rotate_Obj.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/Light.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "story/DroneDance_script.h"
#include "story/robotdance.h"

TOVIKA_COMPONENT(RobotDance_parent_script) {
  r.field("capsule_col", &RobotDance_parent_script::capsule_col);
  r.field("robotDance_asource", &RobotDance_parent_script::robotDance_asource);
  r.field("clockToDream", &RobotDance_parent_script::clockToDream);
  r.field("turretGroup", &RobotDance_parent_script::turretGroup);
  r.field("danceBotGroup", &RobotDance_parent_script::danceBotGroup);
  r.field("exitBlock", &RobotDance_parent_script::exitBlock);
  r.field("nextLevelBlock", &RobotDance_parent_script::nextLevelBlock);
}

void RobotDance_parent_script::awake() {
  // A load point of 24 still gets the show; from 25 on, awake looks nothing up, and update and the
  // trigger return at once.
  inert_ = PrefKeys::combinedLoadPoint.get(engine().prefs()) > kLastCheckpoint;
  if (inert_) return;
  tv::Engine& e = engine();
  if (tv::GameObject* l = e.findWithTag("DirectionalLight")) {
    light_comp = l->getComponent<tv::Light>();
    light_show_script = l->getComponent<LightShow>();
  }
  tv::GameObject* camObj = e.findWithTag("MainCamera");
  if (camObj) {
    cam = camObj->getComponent<tv::Camera>();
    cam_input = camObj->getComponent<Input_script>();
  }
  // The spinners wait for robot 15.
  rotate_tri_obj_scripts.clear();
  for (Rotate_Obj* r : e.findObjectsOfType<Rotate_Obj>()) {
    r->setEnabled(false);
    rotate_tri_obj_scripts.emplace_back(r);
  }
  if (camObj) {
    grayscale_glitch_script = camObj->getComponent<Grayscale_glitch>();
    grayscale_component = camObj->getComponent<tv::GrayscaleEffect>();
    textArt = camObj->getComponent<tv::AsciiEffect>();
  }
  if (clockToDream) clockToDream->play();
  // Find comes first: the copies below and the Arrive routine use what it puts into teleport_.
  teleport_.Find(e);
  player = teleport_.player;
  player_script = teleport_.mover;
  player_agent = teleport_.agent;
  if (turretGroup) turretGroup->setActive(false);
  if (danceBotGroup) danceBotGroup->setActive(false);
  glitch = teleport_.glitch;
  if (glitch) {
    glitch->setEnabled(true);
    glitch->intensity = 2;
  }
  startRoutine(teleport_.Arrive(e, Arrival()));
  teleport_destination = teleport_.returnPoint;
  // Done in awake, before start disables the BGM source, so if that source is enabled its volume
  // is remembered too.
  FetchAudioSources_RememberVolumes();
  if (tv::GameObject* f = e.findWithTag("AudioFolder")) ambienceScript = f->getComponent<Ambience_B>();
}

void RobotDance_parent_script::start() {
  if (!inert_) {
    if (!capsule_col) capsule_col = gameObject()->getComponent<tv::CapsuleCollider>();
    robot_dance_scripts.clear();
    for (robotdance* r : gameObject()->getComponentsInChildren<robotdance>(true)) robot_dance_scripts.emplace_back(r);
    drone_dance_scripts.clear();
    for (DroneDance_script* d : gameObject()->getComponentsInChildren<DroneDance_script>(true))
      drone_dance_scripts.emplace_back(d);
    audioFolder = engine().findWithTag("AudioFolder");
    if (robot_dance_scripts.size() < kFirstGroup)
      engine().log().warn("RobotDance_parent_script: " + std::to_string(robot_dance_scripts.size()) +
                          " robots below the show, the first group wants 16");
  }
  // The level music stays quiet here, in the dream and near the boss alike.
  if (tv::GameObject* bgm = engine().findWithTag("BGM")) {
    bgmSource = bgm->getComponent<tv::AudioSource>();
    if (bgmSource) bgmSource->setEnabled(false);
  }
}

void RobotDance_parent_script::update() {
  if (inert_ || !started) return;
  // The phase grows by 6 a second, so the light swings between 0.15 and 0.55 about once a second
  // (2 pi / 6 is roughly 1.05 s).
  lightSineValue += 6 * engine().time().deltaTime();
  if (light_comp) light_comp->intensity = 0.35f + 0.2f * std::sin(lightSineValue);
  // The pitch follows the time scale, so the music slows down together with the dance.
  if (robotDance_asource) robotDance_asource->pitch = engine().time().timeScale();
}

void RobotDance_parent_script::onTriggerEnter(tv::Collider& other) {
  if (inert_ || other.gameObject()->tag != "Player") return;
  // The capsule's enabled state doubles as the mark that the show has not begun; switching it off
  // below keeps a second entry from starting another run.
  if (capsule_col && !capsule_col->enabled()) return;
  if (capsule_col) capsule_col->setEnabled(false);
  startRoutine(StartRobotDance());
}

// The two lists run in parallel: entry i of one is the volume of entry i of the other, so they are
// cleared and filled together. Sources that are disabled now are left out of both.
void RobotDance_parent_script::FetchAudioSources_RememberVolumes() {
  all_audioSources.clear();
  audiosource_origVolume.clear();
  for (tv::AudioSource* a : engine().findObjectsOfType<tv::AudioSource>()) {
    if (!a->enabled()) continue;
    all_audioSources.emplace_back(a);
    audiosource_origVolume.push_back(a->volume);
  }
}

void RobotDance_parent_script::SetSourceVolumes(float share) {
  // A source destroyed meanwhile (its scene unloaded) is skipped, never touched.
  for (size_t i = 0; i < all_audioSources.size(); ++i)
    if (all_audioSources[i]) all_audioSources[i]->volume = share * audiosource_origVolume[i];
}

void RobotDance_parent_script::BackToOrigVolume() { SetSourceVolumes(1); }

tv::Routine RobotDance_parent_script::VolumeDecrease() {
  for (;;) {
    co_await tv::wait::endOfFrame();
    const float dt = engine().time().deltaTime();
    tv::AudioSource* first = nullptr;
    for (tv::AudioSource* a : tv::live(all_audioSources)) {
      if (!first) first = a;
      const std::string& n = a->gameObject()->name;
      // Sources with Dance or Typing in their object's name keep their volume. The others lose one
      // unit of volume a second, held at 0, so one at 0.6 is silent after 0.6 s.
      if (n.find("Dance") == std::string::npos && n.find("Typing") == std::string::npos)
        a->volume = std::max(0.0f, a->volume - dt);
    }
    if (!first || first->volume <= 0) co_return;
  }
}

tv::Routine RobotDance_parent_script::GradientCamBackgroundColour() {
  tv::Random& rng = engine().random();
  float r = rng.range(0.0f, 3.0f), g = rng.range(0.0f, 3.0f), b = rng.range(0.0f, 3.0f);
  for (int i = 0; i < 2000; ++i) {
    co_await tv::wait::endOfFrame();
    if (cam)
      cam->backgroundColor =
          tv::Color(0.5f * std::sin(r) + 0.5f, 0.5f * std::cos(g) + 0.5f, 0.5f * std::sin(b) + 0.5f, 1);
    r += rng.range(0.03f, 0.06f);
    g += rng.range(0.03f, 0.06f);
    b += rng.range(0.03f, 0.06f);
  }
}

tv::Routine RobotDance_parent_script::ChangeCameraBackgroundColour() {
  // Both routines write the background colour, so the gradient has to stop before the flashing
  // starts.
  stopRoutine(gradient_);
  tv::Random& rng = engine().random();
  // 3000 flashes of 0.3 s would last 15 minutes; StartRobotDance stops them through colours_ long
  // before that.
  for (int i = 0; i < 3000; ++i) {
    if (cam) cam->backgroundColor = tv::Color(rng.range(0.0f, 0.8f), rng.range(0.0f, 0.8f), rng.range(0.0f, 0.8f), 1);
    co_await tv::wait::seconds(0.3f);
  }
}

tv::Routine RobotDance_parent_script::TeleportPlayerToPosition() {
  co_await tv::wait::seconds(secondsToTeleport);
  // The avatar is moved between switching it off and on again, and the histories restart only once
  // it stands at the return point.
  teleport_.SwitchAvatar(false);
  teleport_.PlaceAtReturnPoint();
  teleport_.StandStill();
  teleport_.SwitchAvatar(true);
  teleport_.RestartHistories();
}

// Counted from the trigger: 16 robots appear 0.375 s apart and start dancing at 6 s, the rest join
// at 12 s, the dance bots and flashing come at 18 s, the drones turn at 18.5 s, the robots turn at
// 25 s, the turrets come at 31 s, the grey glitch at 40.5 s, the growth at 47.5 s and the text art
// at 63.5 s. Changing one wait shifts all that follows it.
tv::Routine RobotDance_parent_script::StartRobotDance() {
  // Gives null for an index past the end or a robot that is gone, so the show keeps its timing
  // with fewer robots.
  const auto robot = [this](size_t i) -> robotdance* {
    return i < robot_dance_scripts.size() ? robot_dance_scripts[i].get() : nullptr;
  };
  if (ambienceScript) ambienceScript->StopAmbience();
  startRoutine(VolumeDecrease());
  if (robotDance_asource) robotDance_asource->play();
  if (auto* r = robot(0)) r->Appear();
  co_await tv::wait::seconds(0.375f);
  for (size_t k = 1; k < kFirstGroup; ++k) {
    if (k == kFirstGroup - 1)
      for (Rotate_Obj* s : tv::live(rotate_tri_obj_scripts)) s->setEnabled(true);
    if (auto* r = robot(k)) r->Appear();
    co_await tv::wait::seconds(0.375f);
  }
  gradient_ = startRoutine(GradientCamBackgroundColour());
  started = true;
  if (light_show_script) light_show_script->robotDance = true;
  for (size_t k = 0; k < kFirstGroup; ++k)
    if (auto* r = robot(k)) r->StartSlowRobotDance();
  co_await tv::wait::seconds(6);
  for (size_t k = kFirstGroup; k < robot_dance_scripts.size(); ++k)
    if (auto* r = robot(k)) {
      r->Appear();
      r->StartSlowRobotDance();
    }
  co_await tv::wait::seconds(6);
  if (danceBotGroup) danceBotGroup->setActive(true);
  if (light_show_script) light_show_script->ChangeColourChangeTimeAmount(0.3f);
  colours_ = startRoutine(ChangeCameraBackgroundColour());
  co_await tv::wait::seconds(0.5f);
  for (DroneDance_script* d : tv::live(drone_dance_scripts)) d->StartRotating();
  co_await tv::wait::seconds(6.5f);
  for (size_t k = 0; k < robot_dance_scripts.size(); ++k)
    if (auto* r = robot(k)) r->StartRotation(k < kFirstGroup ? -1.0f : 1.0f);
  co_await tv::wait::seconds(6);
  for (size_t k = 0; k < robot_dance_scripts.size(); ++k)
    if (auto* r = robot(k)) r->StartUpDown(k % 2 == 0 ? 0.82f : 0.0f);
  if (turretGroup) turretGroup->setActive(true);
  co_await tv::wait::seconds(9.5f);
  if (grayscale_glitch_script) grayscale_glitch_script->setEnabled(true);
  co_await tv::wait::seconds(7);
  engine().log().info("let's go");
  for (robotdance* r : tv::live(robot_dance_scripts)) r->StartGrowEverything();
  co_await tv::wait::seconds(16);
  // The picture dissolves into text art frame by frame, whatever the time scale.
  if (textArt) textArt->setEnabled(true);
  for (int i = 0; i <= 100; ++i) {
    co_await tv::wait::endOfFrame();
    // Blend and saturation mirror each other: at i = 25 they are 0.25 and 0.75, and the last pass
    // leaves pure text art without colour.
    const float a = static_cast<float>(i) * 0.01f;
    if (textArt) {
      textArt->blend = a;
      textArt->saturation = 1 - a;
    }
  }
  co_await tv::wait::seconds(5);
  // Only the children are switched off; this object stays active because the rest of the routine
  // still runs on it.
  for (tv::Transform* c : transform()->children()) c->gameObject()->setActive(false);
  if (cam_input) cam_input->StartGlitch_Coroutine(1);
  startRoutine(TeleportPlayerToPosition());
  // Must outlast secondsToTeleport, which is 2: the effects are taken off, and soon after the
  // scene unloaded, only once the avatar has been moved.
  co_await tv::wait::seconds(2.3f);
  // Stopped before the background is set to black below, or the next flash would overwrite it.
  stopRoutine(colours_);
  if (textArt) textArt->setEnabled(false);
  if (grayscale_glitch_script) grayscale_glitch_script->setEnabled(false);
  if (grayscale_component) grayscale_component->setEnabled(false);
  if (cam) cam->backgroundColor = tv::Color(0, 0, 0, 1);
  if (light_show_script) light_show_script->robotDance = false;
  // Brings the volumes up from 0 to 0.95 of their remembered values in about a third of a second;
  // BackToOrigVolume adds the last step to 1.
  for (int i = 0; i < 20; ++i) {
    SetSourceVolumes(static_cast<float>(i) * 0.05f);
    co_await tv::wait::realSeconds(1.0f / 60);
  }
  BackToOrigVolume();
  if (ambienceScript) ambienceScript->StartAmbience();
  // Undoes what start did to the level music, which would otherwise stay disabled after this scene
  // is gone.
  if (bgmSource) bgmSource->setEnabled(true);
  // Comes last because it takes this object away too; whatever the level needs back has to be
  // restored above.
  if (tv::Scene* s = gameObject()->scene()) engine().scenes().unloadSceneAsync(s);
  co_await tv::wait::nextFrame();
}

// Cuts the show off at whatever step it has reached, side routines included, before swapping the
// two blocks.
void RobotDance_parent_script::Reset_RobotDance() {
  stopAllRoutines();
  if (exitBlock) exitBlock->setActive(false);
  if (nextLevelBlock) nextLevelBlock->setActive(true);
}
