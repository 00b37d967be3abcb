/*
 * Runs a dream from awake to the avatar's return. awake gathers the pieces below this object,
 * hides what is to grow later and saves the camera's values; Sequence polls the figures and then
 * steps through the looks of TriggerState, while update watches for the return. The routine and
 * update share restored_, which keeps the routine from painting over a level already given back.
 * The camera's values have to be saved before the first TriggerState call, because that overwrites
 * the near clip.
 */
#include "story/Playground_WholeScript.h"

#include "core/Ambience_B.h"
#include "core/AudioScript.h"
#include "core/DreamAudioScript.h"
#include "core/PrefKeys.h"
#include "effects/FloorVines.h"
#include "effects/GrowVinesOnMesh.h"
#include "effects/SwingScript.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/Registry.h"
#include "story/DreamReturnWatch.h"
#include "story/Limb_Jerking_script.h"
#include "story/backToReality.h"

TOVIKA_COMPONENT(Playground_WholeScript) {
  r.field("growingTree", &Playground_WholeScript::growingTree);
  r.field("normal_playgroundTovikas", &Playground_WholeScript::normal_playgroundTovikas);
  r.field("circlingTovikas_folder", &Playground_WholeScript::circlingTovikas_folder);
  r.field("runningTovikas_folder", &Playground_WholeScript::runningTovikas_folder);
  r.field("impact_asource", &Playground_WholeScript::impact_asource);
  r.field("ambiences", &Playground_WholeScript::ambiences);
  r.method("TriggerState", &Playground_WholeScript::TriggerState);
}

template <class T>
static std::vector<tv::Ref<T>> below(tv::GameObject* root) {
  std::vector<tv::Ref<T>> out;
  for (T* c : root->getComponentsInChildren<T>(true)) out.emplace_back(c);
  return out;
}

void Playground_WholeScript::awake() {
  tv::Engine& e = engine();
  // The lists are filled before anything is switched off and they hold references, so TriggerState
  // can still reach the hidden pieces.
  VineChildren = below<GrowVinesOnMesh>(gameObject());
  swingScripts = below<SwingScript>(gameObject());
  limb_jerking_scripts = below<Limb_Jerking_script>(gameObject());
  floorVine_scripts = below<FloorVines>(gameObject());
  for (GrowVinesOnMesh* v : tv::live(VineChildren)) v->gameObject()->setActive(false);
  if (tv::GameObject* t = growingTree.get()) t->setActive(false);
  for (FloorVines* v : tv::live(floorVine_scripts)) v->gameObject()->setActive(false);
  playgroundLighting = gameObject()->getComponentInChildren<tv::Light>(true);
  if (tv::GameObject* cam = e.findWithTag("MainCamera")) mainCam_comp = cam->getComponent<tv::Camera>();
  if (tv::Camera* c = mainCam_comp.get()) {
    levelNearClip_ = c->nearClip;
    levelBackground_ = c->backgroundColor;
  }
  for (tv::GameObject* g : {circlingTovikas_folder.get(), runningTovikas_folder.get()})
    if (g) g->setActive(false);
  // Sequence waits for the end of the frame before it reads anything, which leaves the rest of
  // awake time to fill audioFolder and btr_script.
  startRoutine(Sequence());
  bgm = e.findWithTag("BGM");
  audioFolder = e.findWithTag("AudioFolder");
  if (tv::GameObject* f = audioFolder.get()) audioScript = f->getComponent<AudioScript>();
  if (!ambiences.empty()) {
    if (tv::AudioSource* a = ambiences[0].get()) a->play();
  }
  player = e.findWithTag("Player");
  btr_script = getComponent<backToReality>();
  if (!btr_script) e.log().warn("Playground_WholeScript on " + gameObject()->name + ": no backToReality beside it");
}

void Playground_WholeScript::update() {
  if (ambiences.size() >= 2) DreamAudioScript::Alternate(ambiences[0].get(), ambiences[1].get());
  // restored_ makes this happen once; later frames leave the camera alone, so the level is free to
  // change it again.
  if (!restored_ && dream::avatarReturned(btr_script.get())) restoreLevel();
}

// The level's camera and sound as they were before the dream.
void Playground_WholeScript::restoreLevel() {
  restored_ = true;
  if (tv::Camera* c = mainCam_comp.get()) {
    c->nearClip = levelNearClip_;
    c->backgroundColor = levelBackground_;
  }
  // Switched on only if Sequence switched it off: a folder that was already off before the dream
  // stays off.
  if (tv::GameObject* f = audioFolder.get(); f && folderSwitchedOff_) f->setActive(true);
}

// A dead reference is skipped and leaves the flag as it was, so a list with no live figure hands
// back last. Sequence starts from false, so an empty playground goes on waiting. With three
// figures jerking, still and jerking, the second ends the loop with false and the third isn't
// asked.
bool Playground_WholeScript::AllJerking(const std::vector<tv::Ref<Limb_Jerking_script>>& figures, bool last) {
  bool flag = last;
  for (const auto& f : figures) {
    if (!f) continue;
    flag = f->Get_ShakeIt();
    if (!flag) break;
  }
  return flag;
}

tv::Routine Playground_WholeScript::Sequence() {
  co_await tv::wait::endOfFrame();
  if (PrefKeys::combinedLoadPoint.get(engine().prefs()) == 0) {
    // The activeSelf check makes folderSwitchedOff_ record a real change, which restoreLevel
    // relies on.
    if (tv::GameObject* f = audioFolder.get(); f && f->activeSelf()) {
      f->setActive(false);
      folderSwitchedOff_ = true;
    }
  }
  bool flag = false;
  while (true) {
    // The result is acted on only after the half-second wait, so together with the second below
    // the blackout comes 1.5 s after the check that passed, and the red look 1 s later.
    flag = AllJerking(limb_jerking_scripts, flag);
    co_await tv::wait::realSeconds(0.5f);
    if (flag) break;
  }
  co_await tv::wait::realSeconds(1);
  TriggerState(1);
  co_await tv::wait::realSeconds(1);
  TriggerState(2);
  if (backToReality* b = btr_script.get()) {
    b->timerCount = kCountdown;
    b->StartTimerBackToReality();
  }
  co_await tv::wait::realSeconds(kCountdown);
  // The avatar may be back before this wait ends, and black would then overwrite the background
  // that restoreLevel has put back.
  if (tv::Camera* c = mainCam_comp.get(); c && !restored_) c->backgroundColor = tv::Color::black();
}

// Each part is reached through its reference and skipped when it is gone, so a look applies as far
// as its parts still exist. Looks are not full resets: look 1 hides the normal figures, and no
// other look shows them again.
void Playground_WholeScript::TriggerState(int stateNum) {
  tv::Light* light = playgroundLighting.get();
  tv::Camera* cam = mainCam_comp.get();
  auto setNear = [&](float v) {
    if (cam) cam->nearClip = v;
  };
  switch (stateNum) {
    case 1:
      if (light) light->intensity = 0;
      for (tv::GameObject* f : tv::live(normal_playgroundTovikas)) f->setActive(false);
      // This moves the near plane, not the far one: at 800 the camera drops whatever is closer
      // than 800 units, which blanks the playground around it. Look 2 has to pull the plane back
      // to 5 before its growth can be seen.
      setNear(kFarClip);
      break;
    case 2:
      setNear(kNearClip);
      for (GrowVinesOnMesh* v : tv::live(VineChildren)) v->gameObject()->setActive(true);
      for (SwingScript* s : tv::live(swingScripts)) {
        s->range = 0;
        s->StopSound();
      }
      if (tv::AudioSource* s = impact_asource.get()) s->play();
      if (tv::GameObject* t = growingTree.get()) t->setActive(true);
      for (FloorVines* v : tv::live(floorVine_scripts)) {
        // awake left these objects switched off, so each is activated before it is told to grow.
        v->gameObject()->setActive(true);
        v->StartGrowing();
      }
      if (light) {
        light->color = tv::Color::red();
        light->intensity = 2.5f;
      }
      if (cam) cam->backgroundColor = tv::Color::red();
      break;
    case 3:
      // Hides what look 2 grew and blanks the view through the near plane again; the swings are
      // not touched.
      if (light) light->intensity = 0;
      for (GrowVinesOnMesh* v : tv::live(VineChildren)) v->gameObject()->setActive(false);
      if (tv::GameObject* t = growingTree.get()) t->setActive(false);
      for (FloorVines* v : tv::live(floorVine_scripts)) v->gameObject()->setActive(false);
      setNear(kFarClip);
      if (tv::GameObject* g = circlingTovikas_folder.get()) g->setActive(false);
      break;
    case 4: {
      if (light) light->intensity = 1;
      setNear(kNearClip);
      if (cam) cam->backgroundColor = tv::Color::black();
      if (tv::GameObject* g = runningTovikas_folder.get()) g->setActive(true);
      if (tv::GameObject* g = circlingTovikas_folder.get()) {
        g->setActive(false);
        g->transform().setLocalPosition(tv::Vec3(40.5f, 0, -1));
      }
      if (tv::GameObject* f = audioFolder.get()) {
        // Sequence may have switched the folder off, so it goes on before its scripts are told to
        // start.
        f->setActive(true);
        if (AudioScript* a = audioScript.get()) a->ActivateChildren();
        if (Ambience_B* amb = f->getComponent<Ambience_B>()) amb->StartLoop();
      }
      if (AudioScript* a = audioScript.get()) startRoutine(a->BGM_volume_fade());
      if (tv::GameObject* b = bgm.get())
        if (tv::AudioSource* s = b->getComponent<tv::AudioSource>()) s->setTime(0);
      for (tv::AudioSource* s : tv::live(ambiences)) s->stop();
      break;
    }
    default:
      break;
  }
}
