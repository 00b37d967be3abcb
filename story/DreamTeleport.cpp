/*
 * Moves the avatar by switching off what drives it, writing its transform and switching it on
 * again, while the input hub's target and histories are reset to match the new place. Find must
 * run first, since the other steps work through the references it fills and skip those left unset.
 * Arrive records returnPoint and Return reads it; until something sets it, it is the origin.
 */
#include "story/DreamTeleport.h"

#include "core/CubeMover.h"
#include "core/GlitchEffect.h"
#include "core/Input_script.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"

void DreamTeleport::Find(tv::Engine& e) {
  if (tv::GameObject* p = e.findWithTag("Player")) {
    player = tv::Ref<tv::GameObject>(p);
    mover = tv::Ref<CubeMover>(p->getComponent<CubeMover>());
    agent = tv::Ref<tv::NavMeshAgent>(p->getComponent<tv::NavMeshAgent>());
  } else {
    e.log().warn("DreamTeleport: no object tagged \"Player\"");
  }
  if (tv::GameObject* cam = e.findWithTag("MainCamera")) {
    input = tv::Ref<Input_script>(cam->getComponent<Input_script>());
    glitch = tv::Ref<GlitchEffect>(cam->getComponent<GlitchEffect>());
  }
}

tv::Vec3 DreamTeleport::AvatarPosition() const { return player ? player->transform().position() : tv::Vec3(0); }

void DreamTeleport::SwitchAvatar(bool on) {
  if (on) {
    if (agent) agent->setEnabled(true);
    if (mover) mover->setEnabled(true);
  } else {
    if (mover) mover->setEnabled(false);
    if (agent) agent->setEnabled(false);
  }
}

void DreamTeleport::PlaceAvatar(tv::Vec3 p) {
  if (player) player->transform().setPosition(p);
}

void DreamTeleport::RestartHistories() {
  if (input) input->ResetPastFrames();
}

void DreamTeleport::StandStill() {
  if (input && player) input->raycastPoint = player->transform().position();
}

tv::Routine DreamTeleport::Arrive(tv::Engine& e, tv::Vec3 arrival) {
  float timer = 0;
  // Must be read before the avatar moves: standing at (10, 0, 5) gives a return point of (6, 0,
  // 5).
  returnPoint = AvatarPosition() + ReturnOffset();
  SwitchAvatar(false);
  PlaceAvatar(arrival);
  // Copies the avatar's current position, so it has to follow the placement.
  StandStill();
  SwitchAvatar(true);
  RestartHistories();
  // The dream opens in a glitch that clears after a while of game time.
  for (;;) {
    GlitchEffect* g = glitch.get();
    if (!g || !g->enabled()) co_return;
    // Tested before the wait, so the glitch ends on the first frame that brings the sum above 2 s.
    if (timer > kGlitchHold) {
      g->setEnabled(false);
      co_return;
    }
    co_await tv::wait::endOfFrame();
    timer += e.time().deltaTime();
  }
}

void DreamTeleport::Return() {
  SwitchAvatar(false);
  PlaceAtReturnPoint();
  RestartHistories();
  StandStill();
  SwitchAvatar(true);
}
