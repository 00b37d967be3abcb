/*
 * Reacts to colliders crossing the checkpoint's trigger. The player's entry saves loadNumber, may
 * have SceneParent activate its objects, and refreshes the tutorial; an exit switches the camera's
 * boss framing on or off. awake() finds the partners by tag and start() finds the loader on the
 * parent. Each partner is tested before use, so a scene without one just loses that effect.
 */
#include "core/Checkpoint_script.h"

#include "core/CameraControl.h"
#include "core/Checkpoint_Loader_system.h"
#include "core/CubeMover.h"
#include "core/Input_script.h"
#include "core/PrefKeys.h"
#include "core/SceneParent.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Registry.h"
#include "ui/UI_script.h"

TOVIKA_COMPONENT(Checkpoint_script) {
  r.field("bossLevelStart", &Checkpoint_script::bossLevelStart);
  r.field("disableButtons_bool", &Checkpoint_script::disableButtons_bool);
  r.field("disableButtons_obj", &Checkpoint_script::disableButtons_obj);
}

namespace {
// Gives null both when no object has the tag and when the object lacks the component.
template <class T>
T* componentOfTagged(tv::Engine& e, const char* tag) {
  tv::GameObject* go = e.findWithTag(tag);
  return go ? go->getComponent<T>() : nullptr;
}
}  // namespace

void Checkpoint_script::awake() {
  tv::Engine& e = engine();
  player_script = componentOfTagged<CubeMover>(e, "Player");
  ui_script_instance = componentOfTagged<UI_script>(e, "UI");
  cam_input_script = componentOfTagged<Input_script>(e, "MainCamera");
  cam_control_script = componentOfTagged<CameraControl>(e, "MainCamera");
  sceneParent_script = componentOfTagged<SceneParent>(e, "SceneParent");
}

void Checkpoint_script::start() {
  tv::Transform* parent = transform()->parent();
  check_point_loader_system_script = parent ? parent->gameObject()->getComponent<Checkpoint_Loader_system>() : nullptr;
}

void Checkpoint_script::update() {
  // Only whether the count has passed kStreamAfterFrames matters, so it stops at the cap.
  if (frameCounter < kFrameCap) ++frameCounter;
}

void Checkpoint_script::onTriggerEnter(tv::Collider& other) {
  if (other.gameObject()->tag != "Player") return;
  tv::Engine& e = engine();
  if (disableButtons_bool) {
    if (Input_script* in = cam_input_script.get()) in->robotDanceBool = true;
    startRoutine(TurnDownBGM());
    for (tv::GameObject* b : tv::alive(disableButtons_obj)) b->setActive(false);
  }
  // The spawn point follows the latest checkpoint, even an earlier one, while loadPoint_high only
  // rises here: entering 7 and then 4 leaves 4 and 7.
  PrefKeys::combinedLoadPoint.set(e.prefs(), loadNumber);
  if (PrefKeys::loadPoint_high.get(e.prefs()) < loadNumber) PrefKeys::loadPoint_high.set(e.prefs(), loadNumber);
  if (SceneParent* sp = sceneParent_script.get()) {
    if (!bossLevelStart && frameCounter > kStreamAfterFrames && !sceneLoad_command_sent) {
      // Set before the call and not cleared here, so entering again does not send the command
      // twice.
      sceneLoad_command_sent = true;
      sp->ActivateSceneObj();
    }
  }
  if (UI_script* ui = ui_script_instance.get()) ui->ChangeDotIndicator(0, 0);
  // Must come after the save above, because Check_Tutorial() reads combinedLoadPoint back from the
  // preferences.
  if (Checkpoint_Loader_system* loader = check_point_loader_system_script.get()) loader->Check_Tutorial();
}

void Checkpoint_script::onTriggerExit(tv::Collider& other) {
  if (other.gameObject()->tag == "Player") {
    // Leaving saves as well, so where two volumes overlap the one left last decides the spawn
    // point.
    PrefKeys::combinedLoadPoint.set(engine().prefs(), loadNumber);
    if (CubeMover* avatar = player_script.get()) avatar->UpdateEnemiesList();
  }
  // Any collider, the player's or not: boss framing follows the last checkpoint left.
  if (bossLevelStart) {
    Start_BossLevel();
    startRoutine(TurnDownBGM());
  } else {
    Cancel_BossLevel();
  }
}

void Checkpoint_script::Start_BossLevel() {
  if (CameraControl* c = cam_control_script.get()) c->set_bossLevel();
  startRoutine(TurnDownBGM());
}

void Checkpoint_script::Cancel_BossLevel() {
  if (CameraControl* c = cam_control_script.get()) c->Cancel_bossLevel();
}

// Real time, so the music fades while the game is paused too.
tv::Routine Checkpoint_script::TurnDownBGM() {
  tv::GameObject* bgm = engine().findWithTag("BGM");
  tv::Ref<tv::AudioSource> source = bgm ? bgm->getComponent<tv::AudioSource>() : nullptr;
  if (!source) co_return;
  co_await tv::wait::realSeconds(1.0f / 60);
  // The source is tested again after every wait, since a scene change may destroy it. One fade
  // from volume 0.5 takes about 90 steps, or 1.5 s.
  while (source && source->volume > 0) {
    source->volume -= kFadeStep;
    co_await tv::wait::realSeconds(1.0f / 60);
  }
  if (tv::AudioSource* s = source.get()) s->setEnabled(false);
}
