/*
 * Starts and stops a particle system as the hack button's pressed flag changes, and derives the
 * particles' size and colours from the player's hackLevel. The look is set at start and again in
 * each frame with the time scale at zero; at other times a new level has no effect on it.
 */
#include "hacking/HackDevice_script.h"

#include "core/PlayerSkills.h"
#include "engine/core/Engine.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Registry.h"
#include "hacking/hackButton.h"

TOVIKA_COMPONENT(HackDevice_script) { r.field("lr", &HackDevice_script::lr); }

void HackDevice_script::start() {
  tv::Engine& e = engine();
  if (tv::GameObject* hb = e.findWithTag("hackButton")) hackButton_script = hb->getComponent<hackButton>();
  particleSys = getComponent<tv::ParticleSystem>();
  if (tv::GameObject* p = e.findWithTag("Player")) player_skill_script = p->getComponent<PlayerSkills>();
  particleLowLevelColor = tv::Color(0.2863f, 0.8235f, 1, 1);
  particleHiLevelColor = tv::Color(1, 0.82f, 1, 1);
  constColor = tv::Color(1, 1, 0.84f, 1);
  particleHiLevelColor2 = tv::Color(1, 0.5f, 0.3f, 1);
  // Must follow the four colours above, since it blends them.
  SetParticleParam();
}

void HackDevice_script::update() {
  tv::ParticleSystem* ps = particleSys.get();
  if (!ps) return;
  const bool pressed = hackButton_script && hackButton_script->pressed;
  if (pressed && !ps->isPlaying())
    ps->play();
  else if (!pressed && ps->isPlaying())
    ps->stop();
  // A level changed on a stopped screen (the upgrade page) shows at once.
  if (engine().time().timeScale() <= 0) SetParticleParam();
}

void HackDevice_script::SetParticleParam() {
  if (!particleSys) particleSys = getComponent<tv::ParticleSystem>();
  // Looked up again here, so a player that was not there at start is still found; until then the
  // lowest level counts.
  if (!player_skill_script)
    if (tv::GameObject* p = engine().findWithTag("Player")) player_skill_script = p->getComponent<PlayerSkills>();
  tv::ParticleSystem* ps = particleSys.get();
  if (!ps) return;
  const float level = player_skill_script ? player_skill_script->hackLevel : PlayerSkills::kMinLevel;
  const float t = level / PlayerSkills::kMaxLevel;
  // Only the upper size grows: level 5 gives sizes from 0.05 to 0.2. At kMaxLevel t is 1 and the
  // colours are fully the high-level pair.
  ps->startSize = tv::MinMaxFloat(0.05f, 0.1f + 0.02f * level);
  ps->startColor = tv::MinMaxColor(tv::math::lerp(particleLowLevelColor, particleHiLevelColor, t),
                                   tv::math::lerp(constColor, particleHiLevelColor2, t));
}

tv::Routine HackDevice_script::SetRandPositions() {
  for (;;) {
    // The wait hands control back on each pass; without it this loop would never end.
    co_await tv::wait::endOfFrame();
    for (tv::Vec3& p : randPositions) p = engine().random().onUnitSphere();
  }
}
