/*
 * Runs the cube dream from arrival to return. awake sets out the doors and switches the level's
 * music off; start gathers the avatar's parts through teleport_ and begins the arrival under a
 * glitch. StartTeleport, also registered by name, begins returnRoutine, which brings the avatar
 * and the sounds back and then unloads the scene. Both routines work on what teleport_.Find
 * stored, so Find has to come first.
 */
#include "story/Rubik_Scene_script.h"

#include <cmath>

#include "core/Ambience_B.h"
#include "core/CubeMover.h"
#include "core/GlitchEffect.h"
#include "core/Input_script.h"
#include "core/baby_tovika_animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"

TOVIKA_COMPONENT(Rubik_Scene_script) { r.method("StartTeleport", &Rubik_Scene_script::StartTeleport); }

// The angle is i / n of a full turn: with n = 4, door 1 has theta = pi / 2 and stands at about (0,
// 1.07, 9.75). n must not be 0; awake calls this only from its loop over the doors.
tv::Vec3 Rubik_Scene_script::DoorPosition(int i, int n) {
  const float theta = 2 * tv::kPi * static_cast<float>(i) / static_cast<float>(n);
  return tv::Vec3(kDoorRadius * std::cos(theta), kDoorHeight, kDoorRadius * std::sin(theta));
}

void Rubik_Scene_script::awake() {
  doors.clear();
  for (tv::Transform* c : transform()->children())
    if (tv::format::contains(c->gameObject()->name, "Door")) doors.emplace_back(c->gameObject());
  const int n = static_cast<int>(doors.size());
  for (int i = 0; i < n; ++i) {
    tv::Transform& d = doors[static_cast<size_t>(i)]->transform();
    d.setLocalPosition(DoorPosition(i, n));
    d.lookAt(transform()->position());
    // lookAt may also tilt the door toward the root's height. Keeping the yaw alone holds it
    // upright, and 90 degrees more turn it from facing the centre to facing along the circle.
    d.setLocalEulerAngles(tv::Vec3(0, d.localEulerAngles().y + 90, 0));
  }
  if (tv::GameObject* a = engine().findWithTag("AudioFolder")) ambienceScript = a->getComponent<Ambience_B>();
  if (tv::GameObject* b = engine().findWithTag("BGM")) {
    bgmSource = b->getComponent<tv::AudioSource>();
    if (tv::AudioSource* s = bgmSource.get()) s->setEnabled(false);
  }
}

void Rubik_Scene_script::start() {
  teleport_.Find(engine());
  player = teleport_.player;
  player_script = teleport_.mover;
  player_agent = teleport_.agent;
  cam_input_script = teleport_.input;
  glitch = teleport_.glitch;
  if (GlitchEffect* g = glitch.get()) {
    g->setEnabled(true);
    g->intensity = 2;
  }
  startRoutine(teleport_.Arrive(engine(), DreamTeleport::DreamArrival()));
  teleport_destination = teleport_.returnPoint;
  if (Ambience_B* a = ambienceScript.get()) a->StopAmbience();
}

void Rubik_Scene_script::StartTeleport() {
  if (returning_) return;
  returning_ = true;
  startRoutine(returnRoutine());
}

tv::Routine Rubik_Scene_script::returnRoutine() {
  if (GlitchEffect* g = glitch.get()) {
    g->setEnabled(true);
    g->intensity = 2;
  }
  co_await tv::wait::seconds(1);
  // The avatar is moved between the two SwitchAvatar calls, in the middle of the two-second
  // glitch.
  teleport_.SwitchAvatar(false);
  teleport_.PlaceAtReturnPoint();
  if (tv::GameObject* p = player.get())
    if (baby_tovika_animation* anim = p->getComponentInChildren<baby_tovika_animation>(true)) anim->GetUp();
  if (Ambience_B* a = ambienceScript.get()) a->StartAmbience();
  if (tv::AudioSource* s = bgmSource.get()) s->setEnabled(true);
  teleport_.StandStill();
  teleport_.SwitchAvatar(true);
  teleport_.RestartHistories();
  co_await tv::wait::seconds(1);
  if (GlitchEffect* g = glitch.get()) g->setEnabled(false);
  co_await tv::wait::seconds(2);
  // Reached after 1 + 1 + 2 = 4 s of waits. The unload is asynchronous, so the root is switched
  // off as well.
  if (tv::Scene* sc = gameObject()->scene()) engine().scenes().unloadSceneAsync(sc);
  gameObject()->setActive(false);
}
