/*
 * Sweeps a turret's beam from side to side, kills an avatar it touches and lets the player disable
 * it for a while by hacking. fixedUpdate() advances the sweep and records its phase and the hack
 * state. update() handles the hack before the beam, so a hack that completes or runs out affects
 * the beam in the same frame. The hacked flag links these parts: it holds the sweep, prevents the
 * kill and hides the beam. InitiateRecall() puts a recorded moment back.
 */
#include "opposition/turret_collision.h"

#include <cmath>

#include "core/CubeMover.h"
#include "core/Input_script.h"
#include "core/PlayerSkills.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Registry.h"
#include "hacking/hackButton.h"

TOVIKA_COMPONENT(turret_collision) {
  r.field("navCubeCollider", &turret_collision::navCubeCollider);
  r.field("hackLR", &turret_collision::hackLR);
  r.field("hackSprite_obj", &turret_collision::hackSprite_obj);
  r.field("hackLines_comp", &turret_collision::hackLines_comp);
  r.field("hack_asource", &turret_collision::hack_asource);
  r.field("hacked_asource", &turret_collision::hacked_asource);
  r.field("lastLevel", &turret_collision::lastLevel);
  r.field("hackCircle_hackingColour", &turret_collision::hackCircle_hackingColour);
  r.field("hackCircle_hackedColour", &turret_collision::hackCircle_hackedColour);
}

namespace {
const tv::Color kClear{1, 1, 1, 0};
const tv::Color kWhite{1, 1, 1, 1};

tv::GameObject* grandparentOf(tv::GameObject* go) {
  tv::Transform* p = go->transform().parent();
  tv::Transform* gp = p ? p->parent() : nullptr;
  return gp ? gp->gameObject() : nullptr;
}
}  // namespace

void turret_collision::awake() {
  static_noRotation = tv::format::contains(gameObject()->name, "static");
  if (tv::AudioSource* a = hack_asource.get()) a->volume = 0.3f;
}

void turret_collision::start() {
  tv::Engine& e = engine();
  lr = getComponent<tv::LineRenderer>();
  player = e.findWithTag("Player");
  hackDeviceModel = e.findWithTag("HackDeviceModel");
  if (tv::GameObject* p = player.get()) {
    skill_script = p->getComponent<PlayerSkills>();
    playerScript = p->getComponent<CubeMover>();
  }
  if (tv::GameObject* cam = e.findWithTag("MainCamera")) camInputScript = cam->getComponent<Input_script>();
  barrelAngleMax = 45;
  // Added once per physics step: at 0.002 a full swing there and back takes about 3142 steps, at
  // 0.0025 about 2513.
  barrelSinIncrement = e.random().range(0.002f, 0.0025f);
  // The range is wider than one sine period, about 6.28, so a turret may start at any point of its
  // swing.
  barrelSin = e.random().range(0.0f, 10.0f);
  if (tv::GameObject* cube = navCubeCollider.get())
    if (tv::MeshRenderer* mr = cube->getComponent<tv::MeshRenderer>()) mr->setEnabled(false);
  red = tv::Color(1, 0, 0, 1);
  if (tv::LineRenderer* beamLine = lr.get()) beamLine->setColors(red, red);
  // Needs barrelSin set above, because the sweep history is reset with that value.
  ResetPastFrames();
  tv::GameObject* gp = grandparentOf(gameObject());
  // Either the loaded flag or the grandparent's name skips HackSetup(). update() then leaves out
  // the hack steps too, so nothing there recolours the lines cleared below.
  if (gp && gp->name == "Scene18") {
    lastLevel = true;
  } else if (!lastLevel) {
    HackSetup();
  }
  // The last level's turrets show no hack visuals at all.
  if (lastLevel) {
    if (tv::LineRenderer* c = hackLR.get()) c->setColors(kClear, kClear);
    if (tv::LineRenderer* l = hackLines_comp.get()) l->setColors(kClear, kClear);
    if (tv::GameObject* disc = hackSprite_obj.get()) disc->setActive(false);
  }
}

void turret_collision::HackSetup() {
  if (tv::LineRenderer* c = hackLR.get()) {
    c->useWorldSpace = false;
    c->setPositionCount(circleVertexCount);
    // The divisor is half the vertex count less one, so the line goes round about twice: with 100
    // vertices a step is 1/49 of a turn and the last point lies 99 steps on. A count of 2 or 3
    // would make the divisor zero.
    const float step = 2 * tv::kPi / static_cast<float>(circleVertexCount / 2 - 1);
    for (int i = 0; i < circleVertexCount; ++i) {
      const float a = step * static_cast<float>(i);
      c->setPosition(
          i, tv::Vec3(std::cos(a) * hackDistanceThreshold, hackLineHeight, std::sin(a) * hackDistanceThreshold));
    }
  }
  if (tv::GameObject* hb = engine().findWithTag("hackButton")) hackButton_script = hb->getComponent<hackButton>();
  if (!hackButton_script && !warnedNoButton_) {
    warnedNoButton_ = true;
    engine().log().warnf("turret \"{}\" finds no hack button; it cannot be hacked", gameObject()->name);
  }
  // The disc object scales; its sprite may sit on it or on a child sized to the range.
  if (tv::GameObject* disc = hackSprite_obj.get())
    hackSprite_comp = disc->getComponentInChildren<tv::SpriteRenderer>(true);
  if (tv::LineRenderer* l = hackLines_comp.get()) {
    // World space, unlike the circle, because these points join the turret to a device that moves
    // independently of it.
    l->useWorldSpace = true;
    l->setPositionCount(hackLines_comp_vertCount);
    for (int i = 0; i < hackLines_comp_vertCount; ++i) l->setPosition(i, tv::Vec3(0));
  }
}

void turret_collision::setYaw(float y) { transform()->setLocalEulerAngles(tv::Vec3(0, y, 0)); }

void turret_collision::fixedUpdate() {
  CubeMover* avatar = playerScript.get();
  // A missing avatar counts as alive, so the sweep goes on without one.
  const bool alive = !avatar || avatar->alive;
  // While the sweep is held barrelSin keeps its value, so the barrel later resumes from the same
  // angle without a jump.
  if (!playerKiled && alive && !hacked && !static_noRotation) {
    barrelAngle = barrelAngleMax * std::sin(barrelSin);
    barrelSin += barrelSinIncrement;
    setYaw(barrelAngle);
  }
  if (static_noRotation) setYaw(0);
  // Recorded on every physics step, even while the barrel is held, and all three together, so one
  // index means the same moment in each history.
  pastBarrelSin.record(barrelSin);
  pastHackTimer.record(hackTimer);
  pastHacked.record(hacked ? 1 : 0);
}

void turret_collision::update() {
  hackSpeedMultiplier = PlayerSkills::RobotHackSpeed();
  if (!lastLevel) {
    HackUpdate();
    HackLineUpdate();
  }
  beam();
  if (tv::LineRenderer* beamLine = lr.get()) {
    const tv::Color c = hacked ? kClear : red;
    beamLine->setColors(c, c);
  }
}

void turret_collision::beam() {
  tv::LineRenderer* beamLine = lr.get();
  const float y = transform()->eulerAngles().y * tv::kDeg2Rad;
  const tv::Vec3 d(std::sin(y), 0, std::cos(y));
  // Starts one unit ahead of the turret and 0.8 above it. A yaw of 0 degrees points along (0, 0,
  // 1), 90 degrees along (1, 0, 0).
  r.origin = transform()->position() + tv::Vec3(std::sin(y), 0.8f, std::cos(y));
  r.direction = d;
  tv::Physics* physics = engine().service<tv::Physics>();
  tv::RaycastHit hit;
  const bool got = physics && physics->raycast(r.origin, d, kBeamReach, layerMask, hit);
  // A hacked turret leaves the same way as a miss, so the kill below is not reached even with the
  // avatar in the ray.
  if (!got || hacked) {
    distance = kBeamReach;
    if (beamLine) beamLine->setPosition(0, tv::Vec3(0, 1.15f, kBeamReach));
    return;
  }
  distance = tv::math::distance(hit.point, r.origin);
  // The ray starts one unit ahead, so a hit at distance 5 lies 6 units from the turret
  // horizontally; the line ends at 5.9, just short of it.
  if (beamLine) beamLine->setPosition(0, tv::Vec3(0, 1.15f, distance + 0.9f));
  tv::GameObject* seen = hit.gameObject;
  if (seen && !seen->compareTag("Player") && hit.rigidbodyObject) seen = hit.rigidbodyObject;
  if (seen && seen->compareTag("Player")) {
    // Holds the sweep in fixedUpdate() until Reset() clears it.
    playerKiled = true;
    playerDistance = distance;
    if (CubeMover* avatar = seen->getComponent<CubeMover>()) avatar->KiledByTurret();
  }
}

void turret_collision::HackUpdate() {
  const float dt = engine().time().deltaTime();
  const tv::Vec3 here = transform()->position();
  if (tv::GameObject* p = player.get()) hackPlayerDistance = tv::math::distance(p->transform().position(), here);
  hackable = hackPlayerDistance < hackDistanceThreshold && !hacked;
  tv::LineRenderer* circle = hackLR.get();
  tv::SpriteRenderer* disc = hackSprite_comp.get();
  tv::GameObject* discObj = hackSprite_obj.get();
  const char* command = nullptr;
  if (hackable) {
    if (circle) circle->setColors(kWhite, kWhite);
    if (disc) disc->color = hackCircle_hackingColour;
    if (discObj) {
      // hackPercentage works as 0 to 100: at 50 the disc is halfway between its start size and
      // full scale.
      const float s = hackCircleStartSize + (hackCircleFullScale - hackCircleStartSize) * hackPercentage / 100;
      discObj->transform().setLocalScale(tv::Vec3(s, s, 1));
    }
    if (hackButton_script && hackButton_script->pressed) {
      // Progress is per second: a multiplier of 25 fills the 100 in four seconds. Releasing the
      // button or walking out of range keeps what has been gained.
      hackPercentage += dt * hackSpeedMultiplier;
      command = "start_hacking";
    } else {
      command = "pause_hacking";
    }
  } else {
    if (circle) circle->setColors(kClear, kClear);
    if (disc) disc->color = kClear;
    // A hacked turret is not hackable either, so it comes through this branch too; without the
    // test, "unhack" would stop its hacked sound every frame.
    if (!hacked) command = "unhack";
  }
  if (command) Play_Audio(command);
  // Runs before the hacked block, so the timer starts in the frame the hack completes. The
  // percentage is zeroed here so that the next hack starts from nothing.
  if (hackPercentage >= 100 && !hacked) {
    hackPercentage = 0;
    hacked = true;
    if (PlayerSkills* skills = skill_script.get()) skills->SkillIncrement();
  }
  if (hacked) {
    Play_Audio("hacked");
    if (circle) circle->setColors(kWhite, kWhite);
    hackTimer += dt;
    if (disc) disc->color = hackCircle_hackedColour;
    if (discObj) {
      // Shrinks as the time runs out: about 0.9 above the start size at first, 0.45 above it at
      // half the threshold.
      const float s = hackCircleStartSize + 0.9f * (hackTimerThreshold - hackTimer) / hackTimerThreshold;
      discObj->transform().setLocalScale(tv::Vec3(s, s, 1));
    }
    if (hackTimer > hackTimerThreshold) Unhack();
  }
}

void turret_collision::HackLineUpdate() {
  tv::LineRenderer* l = hackLines_comp.get();
  if (!l) return;
  tv::Random& rnd = engine().random();
  const tv::Vec3 here = transform()->position();
  if (hacked || hackable) {
    const float a0 = rnd.range(0.0f, 1.0f), a1 = rnd.range(0.0f, 1.0f);
    l->setColors(tv::Color(1, 1, 1, a0), tv::Color(1, 1, 1, a1));
  }
  // Tested before hackable, which is still true in the frame a hack completes.
  if (hacked) {
    for (int i = 0; i < hackLines_comp_vertCount; ++i)
      l->setPosition(i, here + rnd.range(tv::Vec3(-hackLinesDistance, -hackLinesDistance, -hackLinesDistance),
                                         tv::Vec3(hackLinesDistance, hackLinesDistance, hackLinesDistance)));
  } else if (hackable) {
    tv::GameObject* p = player.get();
    tv::GameObject* device = hackDeviceModel.get();
    if (!device && !warnedNoDevice_) {
      warnedNoDevice_ = true;
      engine().log().warnf("turret \"{}\" finds no hack device; its zigzag ends at the avatar", gameObject()->name);
    }
    const tv::Vec3 avatarAt = p ? p->transform().position() : here;
    const tv::Vec3 odd = device ? device->transform().position() : avatarAt;
    // Even points take the turret's x and z at the avatar's height, odd points the device's
    // position, so the line runs back and forth between the two.
    for (int i = 0; i < hackLines_comp_vertCount; ++i)
      l->setPosition(i, i % 2 == 0 ? tv::Vec3(here.x, avatarAt.y, here.z) : odd);
  } else {
    l->setColors(kClear, kClear);
  }
}

void turret_collision::Unhack() {
  hacked = false;
  hackPercentage = 0;
  hackTimer = 0;
  Play_Audio("unhack");
}

// Also clears the kill flag, which Unhack() leaves alone, and sends no audio command. Partial hack
// progress is kept.
void turret_collision::Reset() {
  playerKiled = false;
  hacked = false;
  hackTimer = 0;
}

// HackUpdate() sends the current state every frame, so each command has to bear repeating: clips
// start only when they are not already playing. For the hacked sound this also means it starts
// over whenever it ends during a hack.
void turret_collision::Play_Audio(const std::string& command) {
  tv::AudioSource* hacking = hack_asource.get();
  tv::AudioSource* done = hacked_asource.get();
  if (command == "start_hacking") {
    if (hacking && !hacking->isPlaying()) {
      // Position 0 means the clip is unplayed or was rewound by "unhack"; anything else is taken
      // as a pause, and the sound continues from there.
      if (hacking->time() == 0)
        hacking->play();
      else
        hacking->unPause();
    }
  } else if (command == "hacked") {
    if (hacking) hacking->stop();
    if (done && !done->isPlaying()) done->play();
  } else if (command == "pause_hacking") {
    if (hacking) hacking->pause();
  } else if (command == "unpause_hacking") {
    if (hacking) hacking->unPause();
  } else if (command == "unhack") {
    for (tv::AudioSource* s : {hacking, done}) {
      if (!s) continue;
      s->setTime(0);
      s->stop();
    }
  }
}

void turret_collision::ResetPastFrames() {
  if (!camInputScript)
    if (tv::GameObject* cam = engine().findWithTag("MainCamera")) camInputScript = cam->getComponent<Input_script>();
  Input_script* hub = camInputScript.get();
  // Without the camera's script a fallback length is used. All three histories get the same
  // length, so an index that fits one fits the others.
  pastFrames = hub ? hub->GetPastFrames() : Input_script::kUnsizedPastFrames;
  pastBarrelSin.reset(pastFrames, barrelSin);
  pastHacked.reset(pastFrames, 0);
  pastHackTimer.reset(pastFrames, 0.0f);
}

// Does nothing on an inactive turret or with an empty history. The angle is not recorded because
// it follows from the phase: a phase of half pi has sine 1 and gives the full 45 degrees. The yaw
// is written at once instead of waiting for the next physics step.
void turret_collision::InitiateRecall(int frameNum) {
  if (!gameObject()->activeInHierarchy() || pastBarrelSin.empty()) return;
  recalling = true;
  barrelSin = pastBarrelSin[frameNum];
  hackTimer = pastHackTimer[frameNum];
  hacked = pastHacked[frameNum] != 0;
  barrelAngle = barrelAngleMax * std::sin(barrelSin);
  setYaw(static_noRotation ? 0 : barrelAngle);
}

// The restored values stay in place, so the sweep carries on from the phase last recalled.
void turret_collision::ExitRecall() { recalling = false; }
