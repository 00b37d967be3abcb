/*
 * Runs a pillar that the avatar hacks by standing near it with the hack button pressed, as long as
 * the boss is far enough away. Each update measures both distances, lets hackStep raise the
 * percentage where allowed, and then paints the ring, texts, patterns and link from the current
 * state. Percentage and the unlocked flag are the state that is rewound: fixedUpdate records them
 * and InitiateRecall writes them back, after which update redraws from them. The order inside
 * update matters, because later painting overrides earlier painting.
 */
#include "opposition/HackableMonolith.h"

#include <algorithm>
#include <cmath>

#include "core/CubeMover.h"
#include "core/Input_script.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderCodecs.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"
#include "hacking/hackButton.h"

TOVIKA_COMPONENT(HackableMonolith) {
  r.field("recalling", &HackableMonolith::recalling);
  r.field("bossBody_obj", &HackableMonolith::bossBody_obj);
  r.field("lr", &HackableMonolith::lr);
  r.field("numberText", &HackableMonolith::numberText);
  r.field("msgText", &HackableMonolith::msgText);
  r.field("percentage", &HackableMonolith::percentage);
  r.field("particleSys", &HackableMonolith::particleSys);
  r.field("mr", &HackableMonolith::mr);
  r.field("normalMat", &HackableMonolith::normalMat);
  r.field("hackedMat", &HackableMonolith::hackedMat);
  r.field("monolith_pattern", &HackableMonolith::monolith_pattern);
  r.field("monolith_sidePattern1", &HackableMonolith::monolith_sidePattern1);
  r.field("monolith_sidePattern2", &HackableMonolith::monolith_sidePattern2);
  r.field("monolith_pattern2", &HackableMonolith::monolith_pattern2);
  r.field("monolith_top", &HackableMonolith::monolith_top);
  r.field("hackComplete", &HackableMonolith::hackComplete);
}

namespace {
// Height is left out, so a pillar's or the boss's vertical offset does not affect the ranges.
float groundDistance(const tv::Vec3& a, const tv::Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
const tv::Color kGreen(0, 1, 0, 1);
}  // namespace

void HackableMonolith::start() {
  tv::Engine& e = engine();
  boxCol = getComponent<tv::BoxCollider>();
  rbd = getComponent<tv::RigidBody>();
  player = e.findWithTag("Player");
  if (tv::GameObject* p = player.get()) player_script = p->getComponent<CubeMover>();
  bodyLR = getComponent<tv::LineRenderer>();
  hackDeviceModel = e.findWithTag("HackDeviceModel");
  if (tv::GameObject* hb = e.findWithTag("hackButton")) hackButton_script = hb->getComponent<hackButton>();
  if (tv::LineRenderer* l = bodyLR.get()) l->setPositions(std::vector<tv::Vec3>(10, tv::Vec3(0)));
  if (tv::LineRenderer* ring = lr.get()) {
    ring->setPositionCount(26);
    ring->transform()->setLocalPosition(tv::Vec3(0, -0.48f, 0));
    for (int k = 0; k < 26; ++k) {
      // Twenty-six points make 25 segments, and k = 25 comes back to the first point to close the
      // ring.
      const float a = k * 2 * tv::kPi / 25;
      ring->setPosition(k, tv::Vec3(radiusThresh * std::sin(a), 0, radiusThresh * std::cos(a)));
    }
    // The ring starts invisible and is faded in by update when the avatar comes near.
    ring->startColor = ring->endColor = tv::Color::clear();
  }
  if (tv::ParticleSystem* ps = particleSys.get()) ps->stop();
  if (tv::RigidBody* b = rbd.get()) b->isKinematic = true;
  setPatterns(tv::Color(1, 0, 0, 1), true);
  if (tv::Image* top = monolith_top.get()) top->color = tv::Color::clear();
  if (tv::Text* t = numberText.get()) t->setEnabled(false);
  ResetPastFrames();
}

void HackableMonolith::ResetPastFrames() {
  // The camera is looked up again on each reset, since the histories take their length from its
  // input script.
  if (tv::GameObject* cam = engine().findWithTag("MainCamera")) camInput = cam->getComponent<Input_script>();
  Input_script* in = camInput.get();
  pastFrames = in ? in->pastFrames : Input_script::kUnsizedPastFrames;
  pastPercentages.reset(pastFrames, 0);
  pastUnlocked.reset(pastFrames, 0);
  // The restart refills every history; the pillar stays once in the list.
  if (in && std::none_of(in->monolith_scripts.begin(), in->monolith_scripts.end(),
                         [this](const tv::Ref<HackableMonolith>& m) { return m.get() == this; }))
    in->monolith_scripts.emplace_back(this);
}

// Recolours whichever pattern images exist. With fill set, they also show the progress as a
// fraction, so 45 percent fills 0.45 of each image; without it the last fill stays.
void HackableMonolith::setPatterns(const tv::Color& c, bool fill) {
  for (tv::Image* img :
       {monolith_pattern.get(), monolith_sidePattern1.get(), monolith_sidePattern2.get(), monolith_pattern2.get()})
    if (img) {
      img->color = c;
      if (fill) img->fillAmount = percentage / 100;
    }
}

void HackableMonolith::clearLink() {
  if (tv::LineRenderer* l = bodyLR.get()) l->startColor = l->endColor = tv::Color::clear();
}

void HackableMonolith::update() {
  tv::Engine& e = engine();
  const float dt = e.time().deltaTime();
  const float rt = e.time().unscaledDeltaTime();
  const tv::Vec3 here = transform()->position();
  if (const tv::GameObject* p = player.get()) playerDist = groundDistance(p->transform().position(), here);
  const tv::GameObject* boss = bossBody_obj.get();
  // Without a boss the distance is made huge, so the pillar counts as clear of it and can be
  // hacked.
  bossDistance = boss ? groundDistance(boss->transform().position(), here) : 1e9f;
  setPatterns(tv::Color(1, 0, 0, 1), true);
  // True just for a frame in which hackStep adds progress, so it is cleared before that call.
  unlocking = false;
  // The latch keeps the sound from restarting every frame while the pillar stays unlocked. As
  // hackStep runs further down, the sound follows in the update after the unlocking one.
  if (unlocked && !hackCompletePlayed) {
    if (tv::AudioSource* s = hackComplete.get()) s->play();
    hackCompletePlayed = true;
  }
  tv::Text* number = numberText.get();
  tv::LineRenderer* ring = lr.get();
  if (bossDistance > bossRadiusThresh) {
    if (playerDist < radiusThresh) {
      if (ring) {
        // The fades use unscaled time, so slow motion does not slow them, while hacking progress
        // uses scaled time. Fading in is four times as fast as fading out.
        ring->startColor = tv::math::lerp(ring->startColor, tv::Color::white(), 4 * rt);
        ring->endColor = tv::math::lerp(ring->endColor, tv::Color::white(), 4 * rt);
      }
      // Once unlocked, the pillar stops gaining progress, so the percentage rests just above 100.
      if (!unlocked) hackStep(dt);
    } else {
      if (ring) {
        ring->startColor = tv::math::lerp(ring->startColor, tv::Color::clear(), rt);
        ring->endColor = tv::math::lerp(ring->endColor, tv::Color::clear(), rt);
      }
      clearLink();
    }
    if (tv::BoxCollider* b = boxCol.get()) b->setEnabled(true);
    if (tv::MeshRenderer* m = mr.get(); m && normalMat) m->setSharedMaterial(normalMat);
    if (number) {
      // Rounded down and padded to two digits: 7.9 shows as 07 and 45.6 as 45.
      const int n = static_cast<int>(std::floor(percentage));
      number->text = n < 10 && n >= 0 ? "0" + std::to_string(n) : std::to_string(n);
    }
    // Red is provisional here: the block for a percentage above 100 comes later and repaints the
    // patterns green.
    setPatterns(tv::Color(1, 0, 0, 1), false);
  } else {
    // The boss drives through a pillar it stands at, and blocks its hack.
    if (tv::BoxCollider* b = boxCol.get()) b->setEnabled(false);
    if (tv::MeshRenderer* m = mr.get(); m && hackedMat) m->setSharedMaterial(hackedMat);
    if (number) number->text = "XX";
    clearLink();
    // The fill is left as set at the top of update, so the progress stays readable, though faint,
    // while the boss blocks the pillar.
    setPatterns(tv::Color(1, 0, 0, 0.2f), false);
  }
  // This comes after both boss cases so that a finished pillar overrides their text, pattern
  // colours and cleared link. It tests the percentage, so a rewind to 100 or below ends this look
  // on the next update.
  if (percentage > 100) {
    tv::Random& rnd = e.random();
    if (tv::LineRenderer* l = bodyLR.get()) {
      l->startColor = tv::Color(0, 1, 0, rnd.range(0.0f, 1.0f));
      l->endColor = tv::Color(0, 1, 0, rnd.range(0.0f, 1.0f));
    }
    // The link now runs to the boss instead of to the hacking device, and is redrawn each frame
    // for a fresh jitter.
    if (boss) DrawStaticLine_BodyLR(here, boss->transform().position());
    if (number) number->text = GetRandomLetter() + GetRandomLetter();
    setPatterns(kGreen, false);
    if (tv::Image* top = monolith_top.get()) top->color = kGreen;
  } else if (tv::Image* top = monolith_top.get()) {
    top->color = tv::Color::clear();
  }
}

void HackableMonolith::hackStep(float dt) {
  const hackButton* hb = hackButton_script.get();
  const CubeMover* pm = player_script.get();
  // The caller has already checked the distances and that the pillar is locked; what remains is a
  // pressed button and a living avatar.
  if (!hb || !hb->pressed || !pm || !pm->alive) return;
  // During a recall the restored percentage must not creep upward, though the link to the device
  // is still drawn.
  if (!recalling) {
    percentage += kHackRate * dt;
    unlocking = true;
  }
  // The limit must be passed, not just reached: exactly 100 leaves the pillar locked. The same
  // test in update turns on the finished look in this very frame.
  if (percentage > 100) {
    if (tv::BoxCollider* b = boxCol.get()) b->setEnabled(false);
    unlocked = true;
    if (tv::Text* t = numberText.get()) t->color = kGreen;
    if (tv::Text* t = msgText.get()) t->color = kGreen;
    setPatterns(kGreen, false);
    if (tv::MeshRenderer* m = mr.get(); m && hackedMat) m->setSharedMaterial(hackedMat);
  }
  if (tv::LineRenderer* l = bodyLR.get()) l->startColor = l->endColor = tv::Color::white();
  if (const tv::GameObject* dev = hackDeviceModel.get())
    DrawStaticLine_BodyLR(transform()->position(), dev->transform().position());
}

// Spreads the line's points evenly from 3.5 units above start to end and shakes the inner ones by
// up to 0.1 units. The first and last stay exact, so the link remains attached at both ends. With
// ten points, point 3 sits a third of the way along before its shake.
void HackableMonolith::DrawStaticLine_BodyLR(tv::Vec3 start, tv::Vec3 end) {
  tv::LineRenderer* l = bodyLR.get();
  if (!l || linesKilled_) return;
  const int n = l->positionCount();
  tv::Random& rnd = engine().random();
  for (int k = 0; k < n; ++k) {
    // A line of one point would divide by zero, so it takes the start instead.
    tv::Vec3 p = tv::math::lerp(start + tv::Vec3(0, 3.5f, 0), end, n > 1 ? static_cast<float>(k) / (n - 1) : 0);
    if (k > 0 && k < n - 1) p += rnd.insideUnitSphere() * 0.1f;
    l->setPosition(k, p);
  }
}

void HackableMonolith::KillLines() {
  // The flag also stops later redraws, which would otherwise go on moving the points of a disabled
  // line.
  linesKilled_ = true;
  if (tv::LineRenderer* l = bodyLR.get()) l->setEnabled(false);
}

std::string HackableMonolith::GetRandomLetter() {
  static const std::string kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ!@#$%^&*(";
  // The string has 35 characters, so valid indices are 0 to 34: a draw of 34.9 rounds down to 34.
  // The clamp below guards the lookup in any case.
  const int i = static_cast<int>(std::floor(engine().random().range(0.0f, 34.9f)));
  return std::string(1, kLetters[static_cast<size_t>(std::clamp(i, 0, 34))]);
}

void HackableMonolith::fixedUpdate() {
  // Recording pauses during a recall, so the restored values are not written into the history
  // being read.
  if (recalling) return;
  pastPercentages.record(percentage);
  pastUnlocked.record(unlocked ? 1 : 0);
}

void HackableMonolith::InitiateRecall(int frameNum) {
  if (!gameObject()->activeInHierarchy()) return;
  // Set before the check for an empty history, so recording and progress stop even when there is
  // nothing to restore.
  recalling = true;
  if (pastPercentages.empty()) return;
  percentage = pastPercentages[frameNum];
  // Both values come from the same recorded step, so the lock state matches the percentage it was
  // recorded with.
  unlocked = pastUnlocked[frameNum] != 0;
}
