/*
 * Runs a hackable terminal from first contact to unlocking. While the player is in range and holds
 * the hack button, update() fills a percentage; near 99 it opens the mini-game scene over the
 * level, and MiniGameChecker() polls the board until settleSuccess() or settleRelock() closes the
 * attempt. Terminals under one parent form a group, and the end goal unlocks when none of them is
 * locked. fixedUpdate() records percentage, miniGameLoaded and unlocked side by side, and
 * InitiateRecall() reads them back for a rewind. start() must run first, since it sizes the line
 * and the histories that the rest uses.
 */
#include "hacking/SecurityTerminal.h"

#include <algorithm>
#include <cmath>

#include "core/AudioScript.h"
#include "core/CubeMover.h"
#include "core/EndGoal.h"
#include "core/Input_script.h"
#include "core/LightShow.h"
#include "core/PlayerSkills.h"
#include "core/PrefKeys.h"
#include "core/TypedText.h"
#include "core/doorScript.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderCodecs.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "hacking/BlockStealth_parent_script.h"
#include "hacking/hackButton.h"
#include "opposition/dummyPlayer_script.h"
#include "opposition/enemySc.h"
#include "ui/InfoStation_Canvas_script.h"

TOVIKA_COMPONENT(SecurityTerminal) {
  r.field("lockImage", &SecurityTerminal::lockImage);
  r.field("unlockSprite", &SecurityTerminal::unlockSprite);
  r.field("percentageText", &SecurityTerminal::percentageText);
  r.field("hackSprite", &SecurityTerminal::hackSprite);
  r.field("spinningObj", &SecurityTerminal::spinningObj);
  r.field("audio_engage", &SecurityTerminal::audio_engage);
  r.field("audio_loop", &SecurityTerminal::audio_loop);
  r.field("AI_text_obj", &SecurityTerminal::AI_text_obj);
  r.field("hackLine_mat", &SecurityTerminal::hackLine_mat);
  r.field("activatableObject", &SecurityTerminal::activatableObject);
  r.field("notifyNearBotEnabled", &SecurityTerminal::notifyNearBotEnabled);
  r.field("lineHeight", &SecurityTerminal::lineHeight);
}

namespace {
// Decoration only: what the hack text is typed from.
const char* const kHexTokens[25] = {"3f", "a7", "0c", "e1", "9b", "5d", "c4", "72", "1e", "b8", "d0", "46", "f9",
                                    "2a", "8e", "63", "ad", "07", "cb", "94", "5f", "e6", "31", "7c", "b2"};

tv::Vec3 flat(const tv::Vec3& p, float y) { return tv::Vec3(p.x, y, p.z); }
}  // namespace

// Both the text and the mini-game threshold use this rounded value, so a meter at 98.6 shows 99%
// and already opens the game.
int SecurityTerminal::ShownPercent(float p) { return tv::math::roundToInt(p); }

std::string SecurityTerminal::PercentText(float p) { return tv::format::integer(ShownPercent(p)) + "%"; }

// Four two-character tokens give eight characters on each call, the constant length that
// typeHackText() relies on. The draws come from the engine's shared random source.
std::string SecurityTerminal::RandomHackText(tv::Engine& e) {
  std::string s;
  for (int i = 0; i < 4; ++i) s += kHexTokens[e.random().range(0, 25)];
  return s;
}

// ---------------------------------------------------------------------------------------------
// Creation

void SecurityTerminal::awake() {
  // The lock icon shows locked until the scene says otherwise.
  if (lockImage && !lockedSprite) lockedSprite = lockImage->sprite;
}

// Rebuilds both groups from scratch, so it can run again. The terminal group includes this
// terminal, and stays empty unless the parent's name contains "Scene". A robot belongs here only
// if its great-grandparent is this terminal's parent.
void SecurityTerminal::findGroupAndRobots() {
  tv::Engine& e = engine();
  tv::Transform* parent = transform()->parent();
  terminal_objects.clear();
  terminal_scripts.clear();
  if (parent && tv::format::contains(parent->gameObject()->name, "Scene")) {
    // Tapes share the tag; only terminals make up a group.
    for (SecurityTerminal* t : e.componentsWithTag<SecurityTerminal>("Collectible")) {
      if (t->transform()->parent() != parent) continue;
      terminal_objects.emplace_back(t->gameObject());
      terminal_scripts.emplace_back(t);
    }
  }
  enemies.clear();
  enemies_scripts.clear();
  for (enemySc* bot : e.componentsWithTag<enemySc>("Enemy")) {
    tv::GameObject* go = bot->gameObject();
    if (go == gameObject()) continue;
    tv::Transform* p1 = go->transform().parent();
    tv::Transform* p2 = p1 ? p1->parent() : nullptr;
    tv::Transform* p3 = p2 ? p2->parent() : nullptr;
    if (!parent || p3 != parent) continue;
    // The two lists grow together: NotifyNearBot() pairs object and script by index.
    enemies.emplace_back(go);
    enemies_scripts.emplace_back(bot);
  }
  // Just a first choice, the first robot found; NotifyNearBot() replaces it by distance and state.
  nearBot = enemies.empty() ? tv::Ref<tv::GameObject>() : enemies.front();
}

// Needs lineCount, so start() computes that beforehand. The line lives on a child object and
// starts disabled; the draw methods switch it on.
void SecurityTerminal::makeLinkLine() {
  tv::Engine& e = engine();
  if (tv::LineRenderer* own = getComponent<tv::LineRenderer>()) e.destroyImmediate(own);
  tv::GameObject* child = e.createObject("LR_Child", transform());
  child->transform().setLocalPosition(tv::Vec3(0));
  auto* line = child->addComponent<tv::LineRenderer>();
  if (hackLine_mat) line->setSharedMaterial(hackLine_mat);
  line->castShadows = false;
  line->useWorldSpace = true;
  line->setPositionCount(lineCount);
  line->setWidth(0.015f, 0.015f);
  line->setEnabled(false);
  lr = line;
}

// Uses terminalPos and distanceThreshold, which start() must have set. If the template is missing
// the loop ends early and the remaining circles stay null, which their users check for.
void SecurityTerminal::makeRangeCircles() {
  tv::Engine& e = engine();
  tv::LineRenderer* made[3] = {nullptr, nullptr, nullptr};
  for (int c = 0; c < 3; ++c) {
    tv::GameObject* go = e.instantiate("LineRenderer_obj", tv::Vec3(0), tv::Quat(1, 0, 0, 0), nullptr);
    if (!go) {
      e.log().warn("SecurityTerminal: no \"LineRenderer_obj\" template; terminal \"" + gameObject()->name +
                   "\" has no range circles");
      break;
    }
    tv::LineRenderer* line = go->getComponent<tv::LineRenderer>();
    if (!line) line = go->addComponent<tv::LineRenderer>();
    line->useWorldSpace = true;
    line->setPositionCount(circlePoints);
    for (int k = 0; k < circlePoints; ++k) {
      // 29 steps round the circle: the first and last points meet.
      const float a = 2.0f * tv::kPi / static_cast<float>(circlePoints - 1) * static_cast<float>(k);
      line->setPosition(k, tv::Vec3(terminalPos.x + distanceThreshold * std::cos(a), 0.1f,
                                    terminalPos.z + distanceThreshold * std::sin(a)));
    }
    go->transform().setParent(transform(), true);
    made[c] = line;
  }
  circle_1 = made[0];
  circle_2 = made[1];
  circle_3 = made[2];
}

void SecurityTerminal::start() {
  tv::Engine& e = engine();
  if (tv::GameObject* cam = e.findWithTag("MainCamera")) input_script = cam->getComponent<Input_script>();
  player = e.findWithTag("Player");
  if (player) {
    player_script = player->getComponent<CubeMover>();
    skill_script = player->getComponent<PlayerSkills>();
  }
  endPyramid = e.findWithTag("End");
  hackDeviceModel = e.findWithTag("HackDeviceModel");
  findGroupAndRobots();
  notifiedNearBot = gameObject();

  const int n = static_cast<int>(terminal_scripts.size());
  // Room for the web in drawHackingLine(), which takes 2n² + 2n + 2 points with an end pyramid.
  // Three terminals give 37 points, of which the web uses 26; the rest keep the strands to device
  // and robot.
  lineCount = n * n * n + 10;
  distanceThreshold = 3;
  // Holds only until the first update(), which takes the speed from PlayerSkills each frame.
  hackSpeedMultiplier = 20;
  hackCircleFullScale = 1.12f;
  hackCirlceStartSize = 0.35f;
  // Read before makeLinkLine() adds LR_Child, which would otherwise count as a child here and
  // could be taken for the dot.
  if (transform()->childCount() > 1) {
    transferDot = transform()->child(1)->gameObject();
    sr = transferDot->getComponent<tv::SpriteRenderer>();
  }
  if (hackSprite) hackSprite_sr = hackSprite->getComponent<tv::SpriteRenderer>();

  makeLinkLine();

  if (audio_engage) hack_engage = audio_engage->getComponent<tv::AudioSource>();
  if (audio_loop) hack_loop = audio_loop->getComponent<tv::AudioSource>();
  hackingText = RandomHackText(e);
  finishedText = "";
  charArray.assign(hackingText.begin(), hackingText.end());
  if (tv::GameObject* a = e.findWithTag("AudioFolder")) audioScript = a->getComponent<AudioScript>();
  if (AI_text_obj) AI_text_comp = AI_text_obj->getComponent<tv::Text>();
  if (tv::GameObject* hb = e.findWithTag("hackButton")) hackButton_script = hb->getComponent<hackButton>();
  if (tv::GameObject* d = e.findWithTag("dummyPlayer")) dummy_script = d->getComponent<dummyPlayer_script>();
  terminalPos = transform()->position();

  makeRangeCircles();
  activeColor = tv::Color(1, 1, 1, 0.5f);
  disabledColor = tv::Color(1, 1, 1, 0.02f);

  ResetPastFrames();
  // Replaces what awake() kept. ReLock() and InitiateRecall() put this sprite back.
  if (lockImage) lockedSprite = lockImage->sprite;
}

// ---------------------------------------------------------------------------------------------
// Each frame

tv::Vec3 SecurityTerminal::devicePoint() const {
  // Falls back from device to player to the terminal itself, so callers get a usable point even
  // when nothing tagged was found. The height is fixed at 0.6 in each case.
  if (hackDeviceModel) return flat(hackDeviceModel->transform().position(), 0.6f);
  if (player) return flat(player->transform().position(), 0.6f);
  return flat(transform()->position(), 0.6f);
}

void SecurityTerminal::setCircleColors(const tv::Color& c) {
  for (tv::LineRenderer* l : {circle_1.get(), circle_2.get(), circle_3.get()})
    if (l) l->setColors(c, c);
}

void SecurityTerminal::setLockSprite(const std::shared_ptr<tv::Sprite>& s) {
  if (lockImage) lockImage->sprite = s;
}

void SecurityTerminal::setText(const std::string& s) {
  if (percentageText) percentageText->text = s;
}

// Splits on near: the first half fills the meter and may open the mini-game, the second quiets
// sound and line and plays out the ending. An unlocked or rewinding terminal takes the second half
// even with the player beside it.
void SecurityTerminal::update() {
  tv::Engine& e = engine();
  const float dt = e.time().deltaTime();
  const bool pressed = hackButton_script && hackButton_script->pressed;
  const bool alive = !player_script || player_script->alive;

  // Counts on even when nobody is hacking, so after two idle seconds the first call to a robot
  // goes out at once.
  nearbotTimer += dt;
  // The sine swings the alpha between 0.03 and 0.13, a slow pulse for a terminal out of reach.
  disabledColor = tv::Color(1, 1, 1, 0.08f + 0.05f * std::sin(3.0f * static_cast<float>(e.time().time())));
  hackSpeedMultiplier = PlayerSkills::RobotHackSpeed();

  // With no player the distance is huge, which keeps both near and the text below switched off.
  distance = player ? tv::math::distance(player->transform().position(), transform()->position()) : 1e9f;
  const bool near = distance < distanceThreshold && !unlocked && !recalling;
  // Set once: switching a renderer off and on again re-lists it with the renderer each frame.
  if (hackSprite_sr) hackSprite_sr->setEnabled(near);

  if (near) {
    setCircleColors(activeColor);
    if (circle_1) circle_1->setEnabled(true);
    // Circles 2 and 3 are laid again at height 0.01, while circle_1 keeps the 0.1 from
    // makeRangeCircles().
    for (tv::LineRenderer* l : {circle_2.get(), circle_3.get()}) {
      if (!l) continue;
      l->setPositionCount(circlePoints);
      for (int k = 0; k < circlePoints; ++k) {
        const float a = 2.0f * tv::kPi / static_cast<float>(circlePoints - 1) * static_cast<float>(k);
        l->setPosition(k, tv::Vec3(terminalPos.x + distanceThreshold * std::cos(a), 0.01f,
                                   terminalPos.z + distanceThreshold * std::sin(a)));
      }
    }
    if (hackSprite_sr) {
      // Grows with the meter from 0.35 at 0 to 1.12 at 100; at 50 the scale is 0.735.
      const float s = hackCirlceStartSize + (hackCircleFullScale - hackCirlceStartSize) * percentage / 100.0f;
      hackSprite->transform().setLocalScale(tv::Vec3(s, s, 1));
    }
    // The mini-game sets the time scale to 0, and this test keeps a held button from adding to the
    // meter meanwhile.
    if (pressed && e.time().timeScale() > 0) {
      // Tested before started is set below, so the first press gives "start" alone and later
      // frames give "resume".
      if (started && !miniGameLoaded) PlayHack("resume");
      if (!started) {
        if (!miniGameLoaded) PlayHack("start");
        CountHackedTerminals();
        started = true;
      }
      // A multiplier of 20 gives 7.8 to 8 points a second, or roughly twelve and a half seconds to
      // the threshold. A dead player gains nothing.
      if (alive) percentage += dt * hackSpeedMultiplier * e.random().range(0.39f, 0.4f);
      top_spinAngle += dt * top_spinSpeed_slow;
    }
    // Capped at 99 because 100 belongs to a won game and is set by settleSuccess().
    percentage = std::clamp(percentage, 0.0f, 99.0f);
    const int v = ShownPercent(percentage);
    setText(PercentText(percentage));
    if (v < 99) {
      if (pressed) {
        drawHackingLine(dt);
        // At most one call every two seconds, as each one moves a patrol point and may redirect a
        // robot.
        if (!enemies.empty() && notifyNearBotEnabled && nearbotTimer > 2) {
          NotifyNearBot();
          nearbotTimer = 0;
        }
      } else {
        drawIdleLine();
      }
      unlocking = true;
    }
    // Two guards are needed: a rewind can clear miniGameLoaded while a game is still loading or
    // open, and miniGamePending_ then still blocks a second one.
    if (v >= 99 && !miniGameLoaded && !miniGamePending_) {
      if (!unlocked) {
        // The hack text has done its job for good.
        stopRoutine(typingHandle_);
        // AI_text_shown stays set, and ReLock() does not clear it, so drawHackingLine() will not
        // start these routines again after a lost game.
        stopRoutine(shuffleHandle_);
        typingHandle_ = {};
        shuffleHandle_ = {};
      }
      PrefKeys::DoorTerminal.set(e.prefs(), 1);
      // Set before the loader starts, because that routine clears the flag itself when the
      // terminal turns out to be unlocked.
      miniGamePending_ = true;
      startRoutine(Load_One_MiniGameScene());
      miniGameLoaded = true;
    }
  } else {
    PlayHack("pause");
    unlocking = false;
    if (!unlocked) cutLine();
    // After a win the line to the called robot stays for five seconds. endHack then ends this for
    // good, until ReLock() or a rewind to a locked moment resets it.
    if (!endHack && unlocked) {
      drawEndLine();
      endHackCounter += dt;
      if (endHackCounter > 5) {
        if (lr) lr->setEnabled(false);
        endHack = true;
      }
    }
    if (unlocked) {
      top_spinAngle += dt * top_spinSpeed_fast;
      setCircleColors(tv::Color(1, 1, 1, 0));
    } else {
      setCircleColors(disabledColor);
    }
  }

  // Covers a released button while still in range; the branch above pauses the loop only outside
  // the near state.
  if (!pressed) PlayHack("pause");
  // Depends on distance alone, so finishedText can also show on an unlocked terminal.
  if (AI_text_comp) AI_text_comp->setEnabled(distance < distanceThreshold);
  // One subtraction is enough as long as a single frame turns less than a full circle.
  if (top_spinAngle > 360) top_spinAngle -= 360;
  if (spinningObj) spinningObj->transform().setLocalEulerAngles(tv::Vec3(0, top_spinAngle, 0));
  // Comes last so that it overrides any line drawn earlier in the same frame.
  if (!alive) cutLine();
}

// Fills all the points with a repeating terminal, device, robot pattern, then overwrites the first
// ones with a web over the group. It also moves the dot and starts the hack text once.
void SecurityTerminal::drawHackingLine(float dt) {
  tv::Engine& e = engine();
  tv::Random& rnd = e.random();
  if (!lr) return;
  const tv::Vec3 D = devicePoint();
  tv::Vec3 T = flat(transform()->position(), lineHeight);
  // Without a robot the third point falls on the terminal, and the pattern shrinks to terminal and
  // device.
  const tv::Vec3 R = nearBot ? flat(nearBot->transform().position(), 0.6f) : T;
  lr->setEnabled(true);
  lr->setPositionCount(lineCount);
  for (int k = 0; k < lineCount; ++k) {
    switch (k % 3) {
      case 0:
        // The jitter adds up in T, so each third point lies a little further on. The web and the
        // dot below use the drifted T as well.
        T += rnd.rangeXZ(0.0f, 0.01f, 0, 0.0f, 0.01f);
        lr->setPosition(k, T);
        break;
      case 1:
        lr->setPosition(k, D);
        break;
      default:
        lr->setPosition(k, R);
        break;
    }
  }
  lr->setColors(tv::Color::white() * rnd.range(0.5f, 1.0f), tv::Color::white() * rnd.range(0.5f, 1.0f));

  // A web over the group's tops, written over the first points.
  auto jittered = [&](SecurityTerminal* t) {
    tv::Vec3 p = flat(t->transform()->position(), lineHeight);
    return p + rnd.rangeXZ(0.0f, 0.1f, 0, 0.0f, 0.1f);
  };
  int idx = 0;
  auto put = [&](const tv::Vec3& p) {
    // Points beyond the line's size are dropped while idx goes on counting, so the write stays
    // within lineCount even if the group were larger than at start().
    if (idx < lineCount) lr->setPosition(idx, p);
    ++idx;
  };
  // Two terminals use 2 * (2 + 4) = 12 points here, and the pyramid and T bring it to 14 of 18.
  // Points 14 to 17 keep robot, terminal, device, robot, so the device stays connected.
  for (SecurityTerminal* ti : tv::live(terminal_scripts)) {
    put(jittered(ti));
    put(T);
    for (SecurityTerminal* tj : tv::live(terminal_scripts)) {
      put(jittered(ti));
      put(jittered(tj));
    }
  }
  if (endPyramid) put(flat(endPyramid->transform().position(), 0.6f));
  put(T);

  if (sr) sr->color = tv::Color::white() * rnd.range(0.5f, 1.0f);
  // Reaches the terminal in half a second, then dotLerp drops to 0 and the dot leaves the device
  // again.
  dotLerp += 2 * dt;
  if (transferDot) transferDot->transform().setPosition(tv::math::lerp(D, T, dotLerp));
  if (dotLerp > 1) dotLerp = 0;

  if (!AI_text_shown) typeHackText();
}

// Shows a single strand in range with the button up. It leaves the colours as the last
// drawHackingLine() set them.
void SecurityTerminal::drawIdleLine() {
  if (!lr) return;
  tv::Random& rnd = engine().random();
  const tv::Vec3 D = devicePoint();
  tv::Vec3 T = flat(transform()->position(), lineHeight);
  lr->setPositionCount(lineCount);
  // With 11 points, 0 to 4 sit at the terminal and 5 to 10 at the device, so only the segment from
  // 4 to 5 spans the gap.
  const int half = lineCount / 2;
  for (int k = 0; k < lineCount; ++k) {
    if (k < half) {
      T += rnd.rangeXZ(0.0f, 0.01f, 0, 0.0f, 0.01f);
      lr->setPosition(k, T);
    } else {
      lr->setPosition(k, D);
    }
  }
  lr->setEnabled(true);
}

void SecurityTerminal::drawEndLine() {
  if (!lr) return;
  const tv::Vec3 top = flat(transform()->position(), lineHeight);
  // start() sets notifiedNearBot to this terminal's own object, so if no robot was ever called the
  // line stays at the terminal.
  const tv::Vec3 bot = notifiedNearBot ? notifiedNearBot->transform().position() : transform()->position();
  if (transferDot) transferDot->transform().setPosition(transform()->position());
  lr->setPositionCount(lineCount);
  for (int k = 0; k < lineCount; ++k) lr->setPosition(k, k % 2 == 0 ? top : bot);
  lr->setEnabled(true);
}

void SecurityTerminal::cutLine() {
  if (lr) lr->setEnabled(false);
  if (transferDot) transferDot->transform().setPosition(transform()->position());
}

// ---------------------------------------------------------------------------------------------
// Calls and sounds

void SecurityTerminal::NotifyNearBot() {
  tv::Engine& e = engine();
  std::vector<std::pair<tv::GameObject*, enemySc*>> bots;
  // A pair is kept only if both references still live, so the scan below can use them without
  // checks.
  for (size_t i = 0; i < enemies.size() && i < enemies_scripts.size(); ++i)
    if (enemies[i] && enemies_scripts[i]) bots.emplace_back(enemies[i].get(), enemies_scripts[i].get());
  if (bots.empty()) return;

  const tv::Vec3 here = transform()->position();
  auto dist = [&](tv::GameObject* g) { return tv::math::distance(g->transform().position(), here); };
  // Ends on the nearest robot that is neither hacked nor helping. Take distances 4 (hacked), 6
  // (free) and 5 (free): the scan leaves 4 for 6 because 4 is busy, then 6 for 5 because 5 is
  // nearer and free. With no free robot it drifts outward to the farthest.
  size_t b = 0;
  for (size_t c = 0; c < bots.size(); ++c) {
    enemySc* B = bots[b].second;
    enemySc* C = bots[c].second;
    const float db = dist(bots[b].first), dc = dist(bots[c].first);
    const bool farther = dc > db, nearer = dc < db;
    if ((B->hacked && farther) || (!B->hacked && B->helpHackedObject && farther) ||
        (nearer && !C->hacked && !C->helpHackedObject))
      b = c;
  }
  tv::GameObject* chosen = bots[b].first;
  enemySc* bot = bots[b].second;
  nearBot = chosen;
  notifiedNearBot = chosen;

  int target = 0;
  // Looks for the patrol point closest to this terminal. If none lies within 1000, target stays 0.
  float best = 1000;
  for (size_t i = 0; i < bot->moveTarget.size(); ++i) {
    tv::GameObject* t = bot->moveTarget[i].get();
    if (!t) continue;
    const float d = dist(t);
    if (d < best) {
      best = d;
      target = static_cast<int>(i);
    }
  }
  // The size test covers an empty patrol list, where target 0 would be out of range.
  tv::GameObject* point = target < static_cast<int>(bot->moveTarget.size()) ? bot->moveTarget[target].get() : nullptr;
  if (!point) {
    e.log().warn("SecurityTerminal: robot \"" + chosen->name + "\" has no patrol point to send to the avatar");
  } else {
    const tv::Vec3 p = player ? player->transform().position() : here;
    // This moves the patrol point itself, so the robot's route now passes the player's position.
    // Its own height is kept.
    point->transform().setPosition(tv::Vec3(p.x, point->transform().position().y, p.z));
    // A robot whose detectionTimer is not negative and that knows the player's location keeps its
    // current target.
    if (bot->detectionTimer < 0 || !bot->playerLocation_known) bot->moveTargetNum = target;
  }
  if (dummy_script) dummy_script->PlaceDummyAtPlayerPos();
}

// update() sends "resume" and "pause" frame after frame, so both must bear repeating. An unknown
// command is only stored in audioCommand.
void SecurityTerminal::PlayHack(const std::string& command) {
  audioCommand = command;
  tv::AudioSource* engage = hack_engage.get();
  tv::AudioSource* loop = hack_loop.get();
  if (command == "start") {
    if (engage) {
      engage->setTime(0);
      engage->volume = 0.7f;
      engage->play();
    }
    if (loop) {
      loop->loop = true;
      loop->volume = 0.45f;
      if (!loop->isPlaying()) {
        loop->unPause();
        loop->play();
      }
    }
  } else if (command == "resume") {
    if (loop) {
      loop->unPause();
      loop->volume = 0.45f;
      if (!loop->isPlaying()) loop->play();
    }
  } else if (command == "pause") {
    if (loop) loop->pause();
  } else if (command == "finish") {
    if (loop) {
      // "start" and "resume" both set the volume again, so a relocked terminal is not left silent.
      loop->volume = 0;
      loop->pause();
    }
  }
}

// Reads the unlocked flags of the whole group, so settleSuccess() must set its own flag before
// calling. endPyramidUnlocked keeps this terminal from unlocking the goal twice.
void SecurityTerminal::CountHackedTerminals() {
  int locked = 0;
  for (SecurityTerminal* t : tv::live(terminal_scripts))
    if (!t->unlocked) ++locked;
  if (locked != 0 || endPyramidUnlocked || !endPyramid) return;
  if (EndGoal* goal = endPyramid->getComponent<EndGoal>()) {
    goal->Unlock();
    endPyramidUnlocked = true;
  } else {
    engine().log().warn("SecurityTerminal: the object tagged \"End\" has no EndGoal");
  }
}

void SecurityTerminal::ShowFinishedText() {
  if (AI_text_comp) AI_text_comp->text = finishedText;
}

// Clearing started makes the next press play the opening sound and count the group again. The
// recorded history and miniGamePending_ are left alone; settleRelock() handles the latter.
void SecurityTerminal::ReLock() {
  percentage = 0;
  unlocked = endHack = started = miniGameLoaded = false;
  endHackCounter = 0;
  setLockSprite(lockedSprite);
  setText("");
}

// ---------------------------------------------------------------------------------------------
// Hack text

void SecurityTerminal::typeHackText() {
  // The text reshuffles while it types; typing goes on at the same length.
  typingHandle_ = startRoutine(typed::TypeText([this] { return hackingText; },
                                               [this](const std::string& s) {
                                                 // Once unlocked, the text belongs to
                                                 // ShowFinishedText(), and a late keystroke must not
                                                 // overwrite it.
                                                 if (!unlocked && AI_text_comp) AI_text_comp->text = s;
                                                 if (audioScript) audioScript->PlayTyping();
                                                 return true;
                                               },
                                               typed::Pace::Scaled(2 * engine().time().fixedDeltaTime())));
  // Both handles are kept because update() stops the two routines when the meter is full.
  shuffleHandle_ = startRoutine(shuffleHackText());
  AI_text_shown = true;
}

// Has no end of its own and runs until stopped. The two waits put 0.4 seconds between changes.
tv::Routine SecurityTerminal::shuffleHackText() {
  for (;;) {
    co_await tv::wait::seconds(0.2f);
    hackingText = RandomHackText(engine());
    charArray.assign(hackingText.begin(), hackingText.end());
    if (!unlocked && AI_text_comp) AI_text_comp->text = hackingText;
    co_await tv::wait::seconds(0.2f);
  }
}

// ---------------------------------------------------------------------------------------------
// The mini-game

tv::Routine SecurityTerminal::Load_One_MiniGameScene() {
  tv::Engine& e = engine();
  // An earlier overlay still open or closing: wait for it to go.
  while (e.scenes().sceneByBuildIndex(kMiniGameBuildIndex)) co_await tv::wait::realSeconds(1.0f / 60.0f);
  if (unlocked) {
    // Won already (a rewind put the meter back at 99 %): nothing to open.
    miniGamePending_ = false;
    co_return;
  }
  // Loaded additively, so the level and this terminal stay in place beneath the game.
  loadOp_ = e.scenes().loadSceneAsync(kMiniGameBuildIndex, tv::LoadMode::Additive);
  checkerHandle_ = startRoutine(MiniGameChecker());
}

// Freezes the level, waits for the board to appear, then watches it for a result. Waits here use
// real time or the end of the frame, since scaled time stands still.
tv::Routine SecurityTerminal::MiniGameChecker() {
  tv::Engine& e = engine();
  e.time().setTimeScale(0);
  if (hack_loop) hack_loop->stop();
  co_await tv::wait::realSeconds(0.1f);

  tv::Ref<BlockStealth_parent_script> board = e.findObjectOfType<BlockStealth_parent_script>();
  while (!board) {
    // A load that finished without a board (a missing scene) would leave the level frozen.
    if (loadOp_ && loadOp_->isDone() && !e.scenes().sceneByBuildIndex(kMiniGameBuildIndex)) {
      e.log().warn("SecurityTerminal: the mini-game scene did not load; terminal \"" + gameObject()->name +
                   "\" relocks");
      // No overlay exists on this path to call Exit() on, so time is set going again here.
      e.time().setTimeScale(1);
      settleRelock();
      co_return;
    }
    co_await tv::wait::realSeconds(1.0f / 60.0f);
    board = e.findObjectOfType<BlockStealth_parent_script>();
  }

  if (input_script) input_script->ExitRecall(false);
  // Set again after ExitRecall(), so the level is frozen whatever time scale that call leaves
  // behind.
  e.time().setTimeScale(0);
  if (input_script) input_script->SetAudioPitch(0);

  for (;;) {
    // A board that vanishes without a result counts as a lost game.
    if (!board) {
      settleRelock();
      co_return;
    }
    // Tested before unlocked, so a board with both flags set is a loss.
    if (board->killed) {
      // The level light flashes red for the lost hack.
      if (tv::GameObject* l = e.findWithTag("DirectionalLight"))
        if (LightShow* light = l->getComponent<LightShow>()) light->Fail_MiniGame();
      co_await tv::wait::realSeconds(1.0f);
      if (InfoStation_Canvas_script* overlay = e.findObjectOfType<InfoStation_Canvas_script>()) overlay->Exit();
      settleRelock();
      co_return;
    }
    if (board->unlocked) {
      settleSuccess();
      co_return;
    }
    // Hands back control once per frame; without this wait the loop would never let the board
    // change.
    co_await tv::wait::endOfFrame();
  }
}

// Shared by a lost game, a vanished board and a failed load. With miniGameLoaded cleared in
// ReLock() and miniGamePending_ here, update() can open a new game.
void SecurityTerminal::settleRelock() {
  ReLock();
  Find_ExitDoor_In_SameScene();
  miniGamePending_ = false;
}

void SecurityTerminal::settleSuccess() {
  tv::Engine& e = engine();
  // Goes first: CountHackedTerminals() below must see this terminal as open, and the hack text
  // callbacks stop writing.
  unlocked = true;
  ShowFinishedText();
  if (activatableObject) activatableObject->setActive(true);
  CountHackedTerminals();
  setLockSprite(unlockSprite);
  if (InfoStation_Canvas_script* overlay = e.findObjectOfType<InfoStation_Canvas_script>()) overlay->Exit();
  e.log().info("when is blockscript finished");
  if (input_script) input_script->Full_RecallMeter();
  PlayHack("finish");
  if (audioScript) audioScript->Play_MinigameComplete();
  percentage = 100;
  setText("100%");
  // Writes the win into the last entry of all three histories at once rather than waiting for
  // fixedUpdate(), so a rewind begun right away finds them in agreement.
  const int last = pastPercentages.length() - 1;
  pastPercentages.set(last, 100.0f);
  pastMiniGames.set(last, 1);
  pastUnlockedBools.set(last, 1);
  miniGamePending_ = false;
}

// Clears perfectHacking on the first door found that needs a lock, and stops there. The scene test
// matters because other scenes can be loaded beside the level.
void SecurityTerminal::Find_ExitDoor_In_SameScene() {
  for (doorScript* d : engine().findObjectsOfType<doorScript>(true)) {
    if (d->gameObject()->scene() != gameObject()->scene() || d->NoLockNeeded) continue;
    d->perfectHacking = false;
    return;
  }
}

void SecurityTerminal::onDisable() {
  // Deactivation ends the loader and checker with the object: a later hack may open a new one.
  miniGamePending_ = false;
}

// ---------------------------------------------------------------------------------------------
// Rewind

void SecurityTerminal::fixedUpdate() {
  // Recording during a rewind would write the restored values back as new history. Otherwise the
  // three records advance together, so one index means one moment.
  if (recalling) return;
  pastPercentages.record(percentage);
  pastMiniGames.record(miniGameLoaded ? 1 : 0);
  pastUnlockedBools.record(unlocked ? 1 : 0);
}

RewindRole SecurityTerminal::Role() const {
  // Tapes share the tag; only terminals answer. A restart relocks them through their sections.
  using C = RewindCall;
  // Exit and Rescan take places of their own instead of the common 60.
  return {RewindJoin::Tagged("Collectible"), RewindPlaces(60, {C::WorldFrame, C::Exit, C::ResetPastFrames, C::Rescan})
                                                 .at(C::Exit, 85)      // after the pillars
                                                 .at(C::Rescan, 25)};  // found between the drones and the turrets
}

void SecurityTerminal::ResetPastFrames() {
  if (tv::GameObject* cam = engine().findWithTag("MainCamera")) input_script = cam->getComponent<Input_script>();
  // Keeps the previous length when no input script is found. The zero fill means that moments
  // before the first record read as an untouched, locked terminal.
  pastFrames = input_script ? input_script->GetPastFrames() : pastFrames;
  pastPercentages.reset(pastFrames, 0.0f);
  pastMiniGames.reset(pastFrames, 0);
  pastUnlockedBools.reset(pastFrames, 0);
}

// Does nothing on an inactive terminal or an empty history. Otherwise recalling stays true until
// ExitRecall(), which keeps update() out of its near half and stops recording.
void SecurityTerminal::InitiateRecall(int frameNum) {
  if (!gameObject()->activeInHierarchy() || pastPercentages.empty()) return;
  recalling = true;
  percentage = pastPercentages.at(frameNum);
  miniGameLoaded = pastMiniGames.at(frameNum) != 0;
  unlocked = pastUnlockedBools.at(frameNum) != 0;
  if (unlocked) {
    setLockSprite(unlockSprite);
    // Marks the ending as already played, so the five-second line does not come back after the
    // rewind.
    endHack = true;
    endHackCounter = 0;
  } else {
    // A reading of 100 belongs only to an unlocked terminal, so with the lock on it falls back to
    // 0.
    if (ShownPercent(percentage) == 100) percentage = 0;
    setLockSprite(lockedSprite);
    endHack = false;
    endHackCounter = 0;
    // Overrides the value restored above, so a locked terminal rewound to 99% can open its game
    // again.
    miniGameLoaded = false;
  }
  setText(PercentText(percentage));
}

void SecurityTerminal::ExitRecall() {
  // Cleared before the line check, so a terminal without a line also leaves the rewind.
  recalling = false;
  if (!lr) return;
  const tv::Vec3 here = transform()->position();
  // Folds the line onto the terminal so that no old strand shows before the next draw.
  for (int k = 0; k < lr->positionCount(); ++k) lr->setPosition(k, here);
}
