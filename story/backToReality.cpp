/*
 * Takes the main camera, the sound and the avatar into a dream and back. start finds the parts,
 * sets the camera effects, begins the arrival and switches the ambience. StartTimerBackToReality
 * leads through Countdown to TeleportPlayerToPosition, which reverses those changes and unloads
 * the scene. Most parts are looked up once in start and tested before use, so a missing one skips
 * its own step.
 */
#include "story/backToReality.h"

#include "core/Ambience_B.h"
#include "core/CameraControl.h"
#include "core/CubeMover.h"
#include "core/GlitchEffect.h"
#include "core/Input_script.h"
#include "core/baby_tovika_animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "story/smoke_and_glitch.h"

TOVIKA_COMPONENT(backToReality) {
  r.field("timerCount", &backToReality::timerCount);
  r.field("glitchTimer", &backToReality::glitchTimer);
  r.field("DreamEject_sound", &backToReality::DreamEject_sound);
  r.field("dream_ambience", &backToReality::dream_ambience);
  r.method("StartTimerBackToReality", &backToReality::StartTimerBackToReality);
}

void backToReality::start() {
  tv::Engine& e = engine();
  // Must come first: glitch and camInput are copied from what Find stores.
  teleport.Find(e);
  glitch = teleport.glitch;
  camInput = teleport.input;
  if (tv::GameObject* c = e.findWithTag("MainCamera")) {
    cam = c->getComponent<tv::Camera>();
    camControl = c->getComponent<CameraControl>();
    fastBloom = c->getComponent<tv::BloomEffect>();
    cinematicBloom = c->getComponent<tv::CinematicBloomEffect>();
    edgeDetection = c->getComponent<tv::EdgeDetectionEffect>();
  } else {
    e.log().warn("backToReality: no object tagged \"MainCamera\"");
  }

  if (tv::CinematicBloomEffect* b = cinematicBloom.get()) {
    b->setEnabled(true);
    const tv::Scene* own = gameObject()->scene();
    // Only a dream whose scene name contains "Playground" gets this intensity; the others keep the
    // one already set.
    if (own && own->name.find("Playground") != std::string::npos) b->intensity = 0.3f;
  }
  // The values the return fade starts from.
  if (tv::BloomEffect* b = fastBloom.get()) {
    b->setEnabled(false);
    b->threshold = 0;
    b->intensity = 2.5f;
  }
  if (GlitchEffect* g = glitch.get()) {
    g->setEnabled(true);
    g->intensity = 2;
  }
  if (camControl) camControl->Set_Perspective_True(true);
  if (tv::GameObject* folder = e.findWithTag("AudioFolder")) ambienceScript = folder->getComponent<Ambience_B>();

  startRoutine(teleport.Arrive(e, DreamTeleport::DreamArrival()));
  teleport_destination = teleport.returnPoint;
  TransitionAmbience("dream");
}

void backToReality::TransitionAmbience(const std::string& command) {
  tv::Engine& e = engine();
  e.log().info("AMBIENCE MUSIC");
  // Looked up before the command is examined, so the source is refreshed even for an unknown
  // command. If nothing is tagged "BGM", the earlier reference stays.
  if (tv::GameObject* bgm = e.findWithTag("BGM")) normal_music = bgm->getComponent<tv::AudioSource>();
  if (command == "dream") {
    if (ambienceScript) ambienceScript->StopAmbience();
    if (normal_music) normal_music->setEnabled(false);
    if (dream_ambience) dream_ambience->play();
  } else if (command == "normal") {
    if (ambienceScript) ambienceScript->StartAmbience();
    if (normal_music) normal_music->setEnabled(true);
    if (dream_ambience) dream_ambience->stop();
  }
}

void backToReality::StartTimerBackToReality() {
  // started is never cleared, so one dream counts down only once.
  if (started) return;
  started = true;
  // Once the way back is decided, the dream's smoke no longer moves the avatar about.
  for (smoke_and_glitch* s : gameObject()->getComponentsInChildren<smoke_and_glitch>(true)) s->setEnabled(false);
  startRoutine(Countdown());
}

tv::Routine backToReality::Countdown() {
  co_await tv::wait::seconds(timerCount);
  // The glitch begins here and the move follows secondsToTeleport later: with the default
  // timerCount of 15 the avatar goes back after 15 + 2 = 17 s.
  if (camInput) camInput->StartGlitch_Coroutine(glitchTimer);
  startRoutine(TeleportPlayerToPosition());
}

tv::Routine backToReality::TeleportPlayerToPosition() {
  tv::Engine& e = engine();
  co_await tv::wait::seconds(secondsToTeleport);

  teleport.SwitchAvatar(false);
  if (DreamEject_sound) {
    DreamEject_sound->stop();
    DreamEject_sound->play();
  }
  TransitionAmbience("normal");
  if (cinematicBloom) cinematicBloom->setEnabled(false);
  // The bloom effects change places: this one comes on with the threshold 0 and intensity 2.5 set
  // in start, and the loop below brings it down.
  if (fastBloom) fastBloom->setEnabled(true);
  // teleport_destination has the last word: a value written to it since start decides where the
  // avatar lands.
  teleport.returnPoint = teleport_destination;
  teleport.PlaceAtReturnPoint();
  if (CubeMover* m = teleport.mover.get())
    if (baby_tovika_animation* anim = m->Return_PlayerAnim()) anim->GetUp();
  teleport.RestartHistories();
  if (camControl) camControl->Set_Perspective_True(false);

  // The dream's look fades back to the level's while the avatar stays frozen.
  for (float i = 0; i <= 1; i += kFadeStep) {
    if (tv::EdgeDetectionEffect* edge = edgeDetection.get()) {
      edge->sensitivityNormals = tv::math::lerp(edge->sensitivityNormals, 0.0f, i);
      edge->sampleDistance = tv::math::lerp(edge->sampleDistance, 0.0f, i);
      edge->edgesOnly = tv::math::lerp(edge->edgesOnly, 0.0f, i);
    }
    if (tv::BloomEffect* b = fastBloom.get()) {
      b->threshold = tv::math::lerp(b->threshold, 0.28f, i);
      b->intensity = tv::math::lerp(b->intensity, 1.25f, i);
    }
    co_await tv::wait::seconds(kFadeWait);
  }
  if (edgeDetection) edgeDetection->setEnabled(false);
  // The avatar is brought to rest before it is switched on again, so it does not resume an earlier
  // movement.
  teleport.StandStill();
  teleport.SwitchAvatar(true);

  co_await tv::wait::seconds(kUnloadAfter);
  // The scene is kept for kUnloadAfter seconds beyond the fade, as this routine's own object
  // belongs to it.
  if (tv::Scene* own = gameObject()->scene()) e.scenes().unloadSceneAsync(own);
  gameObject()->setActive(false);
}
